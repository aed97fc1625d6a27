// Where the game finds its data and keeps its progress, portable or
// installed, and how it reads its command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "tests/files/temp_folder.h"
#include "host/command_line.h"
#include "base/game_folders.h"
#include "host/vt_game.h"

namespace {

namespace fs = std::filesystem;

// The state file sits in XDG_DATA_HOME when that value is an absolute path. Otherwise it sits
// under HOME/.local/share, which covers an unset, empty or relative value. The
// brakkel/.vantelstate part is appended in both cases.
TEST(UserStateFile, FollowsXdgDataHomeThenHome) {
  const struct {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/x/data", "/home/p", "/x/data/brakkel/.vantelstate"},
      {nullptr, "/home/p", "/home/p/.local/share/brakkel/.vantelstate"},
      {"", "/home/p", "/home/p/.local/share/brakkel/.vantelstate"},
      {"relative/data", "/home/p", "/home/p/.local/share/brakkel/.vantelstate"},  // only absolute paths count
  };
  // The failure message shows "(unset)" for the null case, since a null pointer cannot be
  // streamed.
  for (const auto& c : cases) {
    EXPECT_EQ(vt_folders_UserStateFile(c.xdgDataHome, c.home), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
}

// A prefix with the game installed in bin/ and its data in share/, and an
// empty working folder.
class Layouts : public ::testing::Test {
 protected:
  // Each test starts with the executable's bin folder, the installed data folder and an empty
  // working folder.
  void SetUp() override {
    fs::create_directories(prefix / "bin");
    fs::create_directories(installedData);
    fs::create_directories(work);
  }
  // vt_folders_Use sets the folders a host reads later, so the default is restored here to keep
  // one test's paths out of the next.
  void TearDown() override { vt_folders_Use(VtGameFolders{}); }

  TempFolder root;
  // The executable lies in prefix/bin and its installed data in prefix/share/brakkel/data, so the
  // data is found relative to the executable's path.
  const fs::path prefix = fs::path(root.path) / "usr";
  const fs::path installedData = prefix / "share/brakkel/data";
  const fs::path work = fs::path(root.path) / "work";
  const std::string executable = (prefix / "bin/brakkel").string();
};

// Installed data wins whenever it exists, whatever the working folder holds. The result carries
// the data folder with a trailing slash and the XDG state file. With only ./data present, the
// result is a default VtGameFolders, and with no data anywhere it is nullopt.
TEST_F(Layouts, AProgramWithInstalledDataUsesItWhateverTheWorkingFolderHolds) {
  WorkingFolderScope inWork(work);
  const VtGameFolders installed{installedData.string() + "/", "/xdg/brakkel/.vantelstate"};
  const struct {
    const char* what;
    bool installedData;
    bool workingData;
    std::optional<VtGameFolders> expected;
  } cases[] = {
      {"installed data, an empty working folder", true, false, installed},
      {"installed data, a working folder holding data/", true, true, installed},
      {"no installed data, a working folder holding data/", false, true, VtGameFolders{}},
      {"no data anywhere", false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both data folders are removed before each case creates only the ones it needs, so no case
    // sees folders left by the one before.
    fs::remove_all(installedData);
    fs::remove_all(work / "data");
    if (c.installedData) fs::create_directories(installedData);
    if (c.workingData) fs::create_directory(work / "data");
    const std::optional<VtGameFolders> found = vt_folders_Find(executable, vt_folders_UserStateFile("/xdg", "/home/p"));
    // ASSERT ends the test when presence differs, so the expected value is only dereferenced when
    // both sides hold one.
    ASSERT_EQ(found.has_value(), c.expected.has_value());
    if (!found) continue;
    EXPECT_EQ(found->data, c.expected->data);
    EXPECT_EQ(found->stateFile, c.expected->stateFile);
  }
  // The candidates are tried in this order: the installed folder next to the executable first,
  // then ./data in the working folder.
  EXPECT_EQ(vt_folders_DataCandidates(executable), (std::vector<std::string>{installedData.string(), "./data"}));
}

TEST_F(Layouts, InstalledGameReadsDataThereAndSavesIntoANewPrivateFolder) {
  WorkingFolderScope inWork(work);
  const fs::path dataHome = fs::path(root.path) / "home/.local/share";
  const std::string stateFile = (dataHome / "brakkel/.vantelstate").string();
  vt_folders_Use(VtGameFolders{installedData.string() + "/", stateFile});
  // A host with no window system is enough for resolving paths and saving state.
  VtLoopGame host(nullptr);

  EXPECT_EQ(host.PathToFilePath("vantel://data/sfx/001.wav").ToUtf8(), installedData.string() + "/sfx/001.wav");
  EXPECT_EQ(host.LoadState(), String()) << "no progress before the first save";
  ASSERT_EQ(host.SaveState("1|2|"), 0);
  EXPECT_EQ(ReadBytes(stateFile), "1|2|");
  EXPECT_EQ(host.LoadState(), String("1|2|"));
  // The check covers every level the save had to create, from .local down to brakkel.
  for (const fs::path& made : {dataHome.parent_path(), dataHome, dataHome / "brakkel"}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    // Masking with 07777 compares only the permission and special bits, and 0700 means the owner
    // alone has any access.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }
  // The save must not create anything in the working folder, even though the game was started from
  // it.
  EXPECT_TRUE(FolderEntries(work.string()).empty()) << "the working folder was written to";
}

// A regular file called blocker sits where a folder must be created, so the state folder cannot be
// made. SaveState then returns -1, and LoadState still returns an empty String.
TEST_F(Layouts, SaveFailsCleanlyWhenTheStateFolderCannotBeMade) {
  WriteBytes((fs::path(root.path) / "blocker").string(), "a file where a folder should be");
  vt_folders_Use(VtGameFolders{installedData.string() + "/", root / "blocker/brakkel/.vantelstate"});
  VtLoopGame host(nullptr);
  EXPECT_EQ(host.SaveState("1|"), -1);
  EXPECT_EQ(host.LoadState(), String());
}

// The rules the table covers: the last of --fullscreen and --windowed wins. --help beats --version
// in either order, but an unknown option or an operand turns any line into Usage. --replay takes
// the next word even when it looks like an option, and the last --replay wins. After --, every
// word is an operand. --help and --version override --verify, and --verify together with --replay
// is a Conflict.
TEST(CommandLine, OptionsChooseTheActionAndTheWindow) {
  using Action = VtCommandLine::Action;
  using Problem = VtCommandLine::Problem;
  const struct {
    std::vector<const char*> args;
    Action action;
    bool fullScreen;
    const char* wrong;
    const char* replayFile = "";
    Problem problem = Problem::None;
    const char* verifyFile = "";
  } cases[] = {
      {{}, Action::Play, false, ""},
      {{"--fullscreen"}, Action::Play, true, ""},
      {{"--fullscreen", "--windowed"}, Action::Play, false, ""},
      {{"--windowed", "--fullscreen"}, Action::Play, true, ""},
      {{"--version"}, Action::Version, false, ""},
      {{"--version", "--help"}, Action::Help, false, ""},
      {{"--help", "--version"}, Action::Help, false, ""},
      {{"-h"}, Action::Help, false, ""},
      {{"--help", "--bogus"}, Action::Usage, false, "--bogus", "", Problem::UnknownOption},
      {{"--bogus", "--help"}, Action::Usage, false, "--bogus", "", Problem::UnknownOption},
      {{"level3"}, Action::Usage, false, "level3", "", Problem::Operand},
      {{"-fullscreen"}, Action::Usage, false, "-fullscreen", "", Problem::UnknownOption},
      {{"-x"}, Action::Usage, false, "-x", "", Problem::UnknownOption},
      {{"--help=yes"}, Action::Usage, false, "--help", "", Problem::UnwantedValue},
      {{"--replay", "a.brkr"}, Action::Play, false, "", "a.brkr"},
      {{"--replay=a.brkr"}, Action::Play, false, "", "a.brkr"},
      {{"--replay=a=b.brkr"}, Action::Play, false, "", "a=b.brkr"},
      {{"--fullscreen", "--replay", "--windowed"}, Action::Play, true, "", "--windowed"},  // the value is any word
      {{"--replay", "a.brkr", "--replay", "b.brkr"}, Action::Play, false, "", "b.brkr"},
      {{"--replay"}, Action::Usage, false, "--replay", "", Problem::MissingValue},
      {{"--replay", ""}, Action::Usage, false, "--replay", "", Problem::EmptyValue},
      {{"--replay="}, Action::Usage, false, "--replay", "", Problem::EmptyValue},
      {{"--replay", "a.brkr", "--help"}, Action::Help, false, "", "a.brkr"},
      {{"a.brkr"}, Action::Usage, false, "a.brkr", "", Problem::Operand},
      {{"--"}, Action::Play, false, ""},
      {{"--fullscreen", "--"}, Action::Play, true, ""},
      {{"--", "--fullscreen"}, Action::Usage, false, "--fullscreen", "", Problem::Operand},
      {{"--", "--"}, Action::Usage, false, "--", "", Problem::Operand},
      {{"-"}, Action::Usage, false, "-", "", Problem::Operand},
      {{"--verify", "a.brkr"}, Action::Verify, false, "", "", Problem::None, "a.brkr"},
      {{"--verify=a.brkr", "--fullscreen"}, Action::Verify, true, "", "", Problem::None, "a.brkr"},
      {{"--verify", "a.brkr", "--version"}, Action::Version, false, "", "", Problem::None, "a.brkr"},
      {{"--verify"}, Action::Usage, false, "--verify", "", Problem::MissingValue},
      {{"--verify", "a.brkr", "--replay", "b.brkr"}, Action::Usage, false, "--verify", "b.brkr", Problem::Conflict,
       "a.brkr"},
  };
  for (const auto& c : cases) {
    // argv[0] holds the program name, as a real command line does. The vector yields the char**
    // the parser takes, which is why the string literals are cast away from const.
    std::vector<char*> argv{const_cast<char*>("brakkel")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    const VtCommandLine line = vt_cli_Parse(static_cast<int>(argv.size()), argv.data());
    // The arguments are joined into one string so a failure names the whole command line.
    std::string shown;
    for (const char* arg : c.args) shown += std::string(arg) + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.fullScreen, c.fullScreen) << shown;
    EXPECT_EQ(line.wrong, c.wrong) << shown;
    EXPECT_EQ(line.replayFile, c.replayFile) << shown;
    EXPECT_EQ(line.verifyFile, c.verifyFile) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
  }
}

// Each usage error starts with the program name and ends with a newline. vt_cli_TryHelp gives the
// follow-up hint pointing to --help.
TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "brakkel: unknown option --bogus\n"},
      {{"--replay"}, "brakkel: --replay needs the file to watch\n"},
      {{"--replay="}, "brakkel: --replay needs the file to watch, not an empty name\n"},
      {{"--verify", ""}, "brakkel: --verify needs the file to check, not an empty name\n"},
      {{"--version=2"}, "brakkel: --version takes no value\n"},
      {{"--", "x"}, "brakkel: unexpected argument x\n"},
      {{"--replay", "a", "--verify", "b"}, "brakkel: --replay and --verify cannot be used together\n"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("brakkel")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    // Every case has at least one argument, so c.args[0] can always label a failure.
    EXPECT_EQ(vt_cli_UsageError(vt_cli_Parse(static_cast<int>(argv.size()), argv.data())), c.error) << c.args[0];
  }
  EXPECT_EQ(vt_cli_TryHelp(), "Try 'brakkel --help' for more information.\n");
}

}  // namespace
