// Saving must never lose the previous save: not when the folder refuses the
// new file, not when the disk fills up mid-write, not when the process is
// killed mid-save, and never by replacing what the player put in the state
// file's place (a link, a read-only file). Loading never hangs or balloons on
// what is there instead of a state file.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "tests/files/limited_child.h"
#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"
#include "game/sim/headless_game.h"
#include "base/state_file.h"
#include "host/vt_game.h"

namespace {

class StateFileSafety : public ::testing::Test {
 protected:
  TempFolder folder;
  WorkingFolderScope inFolder{folder.path};
  VtLoopGame host{nullptr};
};

// Runs body in a child process and returns the child's exit status as a
// signed byte, so that SaveState's -1 and -2 come back as they are.
int InChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body() & 0xFF);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : 1000;
}

// Root ignores permission bits: the child becomes nobody so that they apply.
bool DropRootPrivileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

TEST_F(StateFileSafety, FailedSavesKeepThePreviousFileAndLeaveNoTemporaryFile) {
  const String bigState(std::string(100000, 's'));
  const struct {
    const char* what;
    std::function<void()> prepare;        // in the test process
    std::function<bool()> restrictChild;  // in the saving child
    int expected;
  } cases[] = {
      {"read-only folder", [&] { ::chmod(folder.path.c_str(), 0555); }, [] { return DropRootPrivileges(); }, -1},
      {"disk full mid-write", [] {},
       [] {
         const rlimit limit{1000, 1000};  // writes past 1000 bytes fail as on a full disk
         ::signal(SIGXFSZ, SIG_IGN);
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
       },
       -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(".vantelstate", "old save");
    c.prepare();
    EXPECT_EQ(InChild([&] { return c.restrictChild() ? host.SaveState(bigState) : 100; }), c.expected);
    ::chmod(folder.path.c_str(), 0700);
    EXPECT_EQ(ReadBytes(".vantelstate"), "old save");
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{".vantelstate"});
  }
}

TEST_F(StateFileSafety, ASaveThatCannotReplaceTheFileReportsItAndCleansUp) {
  std::filesystem::create_directories(".vantelstate/inside");
  EXPECT_EQ(host.SaveState("new"), -1);
  EXPECT_TRUE(std::filesystem::is_directory(".vantelstate/inside"));
  EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{".vantelstate"});
}

TEST_F(StateFileSafety, NormalSavesLeaveOnlyTheStateFileWithOrdinaryPermissions) {
  for (const char* state : {"one", "two", "three"}) EXPECT_EQ(host.SaveState(state), 0);
  EXPECT_EQ(ReadBytes(".vantelstate"), "three");
  EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{".vantelstate"});
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ::stat(".vantelstate", &info);
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(StateFileSafety, AKillMidSaveLeavesOneCompleteSave) {
  const std::string first(300000, 'a');
  const std::string second = std::string(200000, 'b') + "\xC3\xA9";
  const String firstState(first), secondState(second);
  ASSERT_EQ(host.SaveState(firstState), 0);
  unsigned seed = 20240611;  // fixed, so every run kills at the same moments
  for (int round = 0; round < 30; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      for (;;) {
        host.SaveState(secondState);
        host.SaveState(firstState);
      }
    }
    seed = seed * 1664525u + 1013904223u;
    ::usleep(1000 + (seed >> 8) % 15000);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string content = ReadBytes(".vantelstate");
    EXPECT_TRUE(content == first || content == second) << "round " << round << ": " << content.size() << " bytes";
  }
}

mode_t Mode(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

TEST_F(StateFileSafety, SavesThroughSymbolicLinksToTheirTargetsAndKeepTheLinks) {
  std::filesystem::create_directories("saves/deeper");
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string target;                                      // the file finally saved
  } cases[] = {
      {"relative link", {{".vantelstate", "saves/real"}}, "saves/real"},
      {"absolute link", {{".vantelstate", folder / "saves/real"}}, "saves/real"},
      {"link to a link", {{".vantelstate", "saves/hop"}, {"saves/hop", "deeper/real"}}, "saves/deeper/real"},
      {"dangling link", {{".vantelstate", "saves/not-yet"}}, "saves/not-yet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, link);
    if (std::string(c.what) != "dangling link") WriteBytes(c.target, "old save");
    EXPECT_EQ(host.SaveState("new save"), 0);
    EXPECT_EQ(ReadBytes(c.target), "new save");
    EXPECT_EQ(host.LoadState().ToUtf8(), "new save");
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(S_ISLNK(Mode(link))) << link;
      EXPECT_EQ(std::filesystem::read_symlink(link), to) << link;
      std::filesystem::remove(link);
    }
    std::filesystem::remove(c.target);
    // The temporary file went beside the target and is gone.
    EXPECT_EQ(FolderEntries(folder.path), std::vector<std::string>{"saves"});
    EXPECT_EQ(FolderEntries(folder / "saves"), std::vector<std::string>{"deeper"});
  }
}

TEST_F(StateFileSafety, KeepsPermissionBitsAndNeverReplacesAFileItMayNotWrite) {
  const mode_t mask = ::umask(022);  // narrower than the modes kept below
  for (const mode_t mode : {0600, 0640, 0664}) {
    WriteBytes(".vantelstate", "old save");
    ::chmod(".vantelstate", mode);
    EXPECT_EQ(host.SaveState("new save"), 0) << std::oct << mode;
    EXPECT_EQ(Mode(".vantelstate") & 07777, mode) << std::oct << mode;
  }
  ::umask(mask);
  std::filesystem::remove(".vantelstate");

  // A read-only file, directly or behind a link, for root and for a player
  // without root's privileges; and what is not a regular file at all.
  ::mkfifo("fifo", 0666);
  std::filesystem::create_directory("folder");
  const struct {
    const char* what;
    std::string target;
    bool asNobody;
  } cases[] = {
      {"read-only file", ".vantelstate", false},
      {"read-only file, player not root", ".vantelstate", true},
      {"read-only file behind a link", "real", false},
      {"link to a FIFO", "fifo", false},
      {"link to a folder", "folder", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.target != ".vantelstate") std::filesystem::create_symlink(c.target, ".vantelstate");
    const bool regular = c.target == ".vantelstate" || c.target == "real";
    if (regular) {
      WriteBytes(c.target, "old save");
      ::chmod(c.target.c_str(), 0444);
    }
    const mode_t before = Mode(c.target);
    if (c.asNobody) {
      ::chmod(folder.path.c_str(), 0777);
      EXPECT_EQ(InChild([&] { return DropRootPrivileges() ? host.SaveState("new save") : 100; }), -1);
      ::chmod(folder.path.c_str(), 0700);
    } else {
      EXPECT_EQ(host.SaveState("new save"), -1);
    }
    EXPECT_EQ(Mode(c.target), before);
    if (regular) {
      EXPECT_EQ(ReadBytes(c.target), "old save");
      ::chmod(c.target.c_str(), 0644);
      std::filesystem::remove(c.target);
    }
    std::filesystem::remove(".vantelstate");
  }
}

// What stands in the state file's place: the game starts with its defaults
// within a second and a bounded amount of memory, whatever it is.
TEST_F(StateFileSafety, TheGameStartsWithDefaultsWhateverStandsInPlaceOfTheStateFile) {
  UseNullAudio();
  std::filesystem::create_directory_symlink(std::filesystem::path(BRAKKEL_SOURCE_DIR) / "data", "data");
  struct Arrays {
    std::vector<int> settings, scores;
    bool operator==(const Arrays&) const = default;
  };
  auto arrays = [](c_MyApp& app) {
    return Arrays{std::vector<int>(app.settings.begin(), app.settings.end()),
                  std::vector<int>(app.scores.begin(), app.scores.end())};
  };
  Arrays defaults, played;
  std::string save;
  {
    c_HeadlessGame game;
    defaults = arrays(game.App());
    game.App().settings[vt_settings::SoundMode] = vt_settings::EffectsOnly;
    game.App().scores[0] = 900;
    game.App().p_Save();
    played = arrays(game.App());
    save = ReadBytes(".vantelstate");
  }
  ASSERT_FALSE(save.empty());
  ASSERT_NE(played, defaults);
  // Blanks after the last field change nothing the loader reads.
  auto padded = [&](size_t size) { return save + std::string(size - save.size(), ' '); };

  const struct {
    const char* what;
    std::function<void()> make;
    bool loadsTheSave;
  } cases[] = {
      {"a save", [&] { WriteBytes(".vantelstate", save); }, true},
      {"a save padded to the bound", [&] { WriteBytes(".vantelstate", padded(vt_files_MaxStateBytes)); }, true},
      {"a save padded past the bound", [&] { WriteBytes(".vantelstate", padded(vt_files_MaxStateBytes + 1)); }, false},
      {"a save padded to 10 MB", [&] { WriteBytes(".vantelstate", padded(10 << 20)); }, false},
      {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", ".vantelstate"); }, false},
      {"a FIFO", [] { ::mkfifo(".vantelstate", 0666); }, false},
      {"a folder", [] { std::filesystem::create_directory(".vantelstate"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const LimitedOutcome start = RunLimited(
        [&] {
          c_HeadlessGame game;
          return arrays(game.App()) == (c.loadsTheSave ? played : defaults) ? 0 : 1;
        },
        size_t{256} << 20, std::chrono::seconds(5));
    // A hang shows against the wall clock; the second of start-up is
    // processor time, so that a busy machine cannot fail the test.
    EXPECT_TRUE(start.inTime) << "still starting after " << start.seconds << " s";
    EXPECT_LT(start.cpuSeconds, 1.0);
    EXPECT_EQ(start.signal, 0);
    EXPECT_EQ(start.exitCode, 0) << "the arrays are not " << (c.loadsTheSave ? "the save's" : "the defaults");
    std::filesystem::remove_all(".vantelstate");
  }
}

}  // namespace
