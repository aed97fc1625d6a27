// Where the game finds its data and keeps its progress, portable or
// installed, and how it reads its command line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/files/temp_folder.h"
#include "host/command_line.h"
#include "host/game_folders.h"
#include "host/vt_game.h"

namespace {

namespace fs = std::filesystem;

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
  for (const auto& c : cases) {
    EXPECT_EQ(vt_folders_UserStateFile(c.xdgDataHome, c.home), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
  }
}

// A prefix with the game installed in bin/ and its data in share/, and an
// empty working folder.
class Layouts : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix / "bin");
    fs::create_directories(installedData);
    fs::create_directories(work);
  }
  void TearDown() override { vt_folders_Use(VtGameFolders{}); }

  TempFolder root;
  const fs::path prefix = fs::path(root.path) / "usr";
  const fs::path installedData = prefix / "share/brakkel/data";
  const fs::path work = fs::path(root.path) / "work";
  const std::string executable = (prefix / "bin/brakkel").string();
};

TEST_F(Layouts, AFolderHoldingDataIsPortableOtherwiseTheInstalledDataIsUsed) {
  WorkingFolderScope inWork(work);
  std::optional<VtGameFolders> found = vt_folders_Find(executable, "/xdg", "/home/p");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data, installedData.string() + "/");
  EXPECT_EQ(found->stateFile, "/xdg/brakkel/.vantelstate");

  fs::create_directory(work / "data");
  found = vt_folders_Find(executable, "/xdg", "/home/p");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->data, "./data/");
  EXPECT_EQ(found->stateFile, "./.vantelstate");

  fs::remove(work / "data");
  fs::remove(installedData);
  EXPECT_FALSE(vt_folders_Find(executable, "/xdg", "/home/p"));
  EXPECT_EQ(vt_folders_DataCandidates(executable), (std::vector<std::string>{"./data", installedData.string()}));
}

TEST_F(Layouts, InstalledGameReadsDataThereAndSavesIntoANewPrivateFolder) {
  WorkingFolderScope inWork(work);
  const fs::path dataHome = fs::path(root.path) / "home/.local/share";
  const std::string stateFile = (dataHome / "brakkel/.vantelstate").string();
  vt_folders_Use(VtGameFolders{installedData.string() + "/", stateFile});
  VtGlfwGame host(nullptr);

  EXPECT_EQ(host.PathToFilePath("vantel://data/sfx/001.wav").ToUtf8(), installedData.string() + "/sfx/001.wav");
  EXPECT_EQ(host.LoadState(), String()) << "no progress before the first save";
  ASSERT_EQ(host.SaveState("1|2|"), 0);
  EXPECT_EQ(ReadBytes(stateFile), "1|2|");
  EXPECT_EQ(host.LoadState(), String("1|2|"));
  for (const fs::path& made : {dataHome.parent_path(), dataHome, dataHome / "brakkel"}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }
  EXPECT_TRUE(FolderEntries(work.string()).empty()) << "the working folder was written to";
}

TEST_F(Layouts, SaveFailsCleanlyWhenTheStateFolderCannotBeMade) {
  WriteBytes((fs::path(root.path) / "blocker").string(), "a file where a folder should be");
  vt_folders_Use(VtGameFolders{installedData.string() + "/", root / "blocker/brakkel/.vantelstate"});
  VtGlfwGame host(nullptr);
  EXPECT_EQ(host.SaveState("1|"), -1);
  EXPECT_EQ(host.LoadState(), String());
}

TEST(CommandLine, OptionsChooseTheActionAndTheWindow) {
  using Action = VtCommandLine::Action;
  const struct {
    std::vector<const char*> args;
    Action action;
    bool fullScreen;
    const char* wrong;
    const char* replayFile = "";
  } cases[] = {
      {{}, Action::Play, false, ""},
      {{"--fullscreen"}, Action::Play, true, ""},
      {{"--fullscreen", "--windowed"}, Action::Play, false, ""},
      {{"--windowed", "--fullscreen"}, Action::Play, true, ""},
      {{"--version"}, Action::Version, false, ""},
      {{"--version", "--help"}, Action::Help, false, ""},
      {{"--help", "--version"}, Action::Help, false, ""},
      {{"--help", "--bogus"}, Action::Usage, false, "--bogus"},
      {{"--bogus", "--help"}, Action::Usage, false, "--bogus"},
      {{"level3"}, Action::Usage, false, "level3"},
      {{"-fullscreen"}, Action::Usage, false, "-fullscreen"},
      {{"--replay", "a.brkr"}, Action::Play, false, "", "a.brkr"},
      {{"--fullscreen", "--replay", "--windowed"}, Action::Play, true, "", "--windowed"},  // the value is any word
      {{"--replay", "a.brkr", "--replay", "b.brkr"}, Action::Play, false, "", "b.brkr"},
      {{"--replay"}, Action::Usage, false, "--replay"},
      {{"--replay", "a.brkr", "--help"}, Action::Help, false, "", "a.brkr"},
      {{"a.brkr"}, Action::Usage, false, "a.brkr"},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("brakkel")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    const VtCommandLine line = vt_cli_Parse(static_cast<int>(argv.size()), argv.data());
    std::string shown;
    for (const char* arg : c.args) shown += std::string(arg) + " ";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.fullScreen, c.fullScreen) << shown;
    EXPECT_EQ(line.wrong, c.wrong) << shown;
    EXPECT_EQ(line.replayFile, c.replayFile) << shown;
  }
}

TEST(CommandLine, UsageErrorsSayWhatWasWrong) {
  VtCommandLine line;
  line.wrong = "--bogus";
  EXPECT_EQ(vt_cli_UsageError(line), "brakkel: unknown option --bogus\n");
  line.wrong = "--replay";
  EXPECT_EQ(vt_cli_UsageError(line), "brakkel: --replay needs the file to watch\n");
}

}  // namespace
