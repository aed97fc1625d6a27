// Saving must never lose the previous save: not when the folder refuses the
// new file, not when the disk fills up mid-write, not when the process is
// killed mid-save.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "files/temp_folder.h"
#include "host/vt_game.h"

namespace {

class StateFileSafety : public ::testing::Test {
 protected:
  TempFolder folder;
  WorkingFolderScope inFolder{folder.path};
  VtGlfwGame host{nullptr};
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

}  // namespace
