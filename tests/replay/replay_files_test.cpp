// The game leaves replays/last-mode<M>.brkr after every game and
// best-mode<M>.brkr after a new best, beside the state file of either
// layout; they verify and carry the score the state file keeps. A replay
// that cannot be written leaves the game and its save alone, and a file
// that is no replay is refused with its reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/replay.h"
#include "game/frontend/replay_files.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/headless_game.h"
#include "game/sim/sim_command.h"
#include "base/game_folders.h"
#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"
#include "tests/replay/replay_support.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override { UseNullAudio(); }
  void TearDown() override { vt_folders_Use(VtGameFolders{}); }

  // Uses the state file at stateFile, with the repository's data.
  void UseStateFile(const std::string& stateFile) {
    vt_folders_Use(VtGameFolders{std::string(BRAKKEL_SOURCE_DIR) + "/data/", stateFile});
  }

  // Plays one game of mode 2: the bot steers for `updates` updates, then the
  // game is quit through the pause menu and runs back to the main menu.
  // Returns the score the game saved as its mode's latest.
  int PlayAndQuit(int updates) {
    c_HeadlessGame game(640, 480);
    game.FinishLoading();
    vt_sim_StartGame(game, 2, 0);
    c_BotAtKeyboard bot(game.Host());
    for (int i = 0; i < updates; ++i) {
      bot.p_Steer(game.App());
      game.Update();
      game.Render();
    }
    bot.p_Release();
    QuitThroughPauseMenu(game);
    EXPECT_EQ(game.App().screen, c_MyApp::ScreenMenu);
    game.Frames(3);
    return game.App().scores[30 + c_MyApp::ScoresPerList];
  }

  TempFolder root;
  WorkingFolderScope inRoot{root.path};
};

void ExpectVerifies(const std::string& path, int score) {
  const VtReplayDecoded decoded = vt_replay_ReadFile(path);
  ASSERT_TRUE(decoded.replay) << decoded.reason;
  EXPECT_EQ(decoded.replay->header.finalScore, score) << path;
  EXPECT_TRUE(vt_sim_Replay(*decoded.replay).match) << path;
}

TEST_F(ReplayFiles, EveryGameLeavesItsLastAndANewBestItsBestBesideTheStateFile) {
  struct Layout {
    const char* name;
    std::string stateFile, replays;
  };
  const std::string installed = root / "home/.local/share/brakkel";
  for (const Layout& layout : {Layout{"portable", "./.vantelstate", root / "replays"},
                               Layout{"installed", installed + "/.vantelstate", installed + "/replays"}}) {
    SCOPED_TRACE(layout.name);
    UseStateFile(layout.stateFile);
    fs::remove_all(root / "replays");
    fs::remove(root / ".vantelstate");

    const int firstScore = PlayAndQuit(700);
    ASSERT_GT(firstScore, 0);
    const std::string last = layout.replays + "/last-mode2.brkr", best = layout.replays + "/best-mode2.brkr";
    ExpectVerifies(last, firstScore);
    EXPECT_EQ(ReadBytes(best), ReadBytes(last));
    EXPECT_TRUE(fs::exists(layout.stateFile));
    struct stat info {};
    ASSERT_EQ(::stat(layout.replays.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    // A lower score replaces the last game only.
    const std::string firstBest = ReadBytes(best);
    const int secondScore = PlayAndQuit(0);
    EXPECT_LT(secondScore, firstScore);
    ExpectVerifies(last, secondScore);
    EXPECT_EQ(ReadBytes(best), firstBest);
    for (const char* mode : {"1", "3"}) EXPECT_FALSE(fs::exists(layout.replays + "/last-mode" + mode + ".brkr"));
  }
  EXPECT_FALSE(fs::exists(root / "home/.local/share/brakkel/replays/best-mode1.brkr"));
}

TEST_F(ReplayFiles, AReplayThatCannotBeWrittenLeavesTheGameAndItsSaveAlone) {
  UseStateFile("./.vantelstate");
  struct Case {
    const char* what;
    std::function<void()> block;
  };
  const std::vector<Case> cases = {
      {"a file where the folder goes", [&] { std::ofstream(root / "replays") << "not a folder"; }},
      {"a folder where the file goes", [&] { fs::create_directories(root / "replays/last-mode2.brkr"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root / "replays");
    fs::remove(root / ".vantelstate");
    c.block();
    const int score = PlayAndQuit(300);
    EXPECT_GT(score, 0);
    // The save holds the game's score: a new game loads it back.
    c_HeadlessGame again(640, 480);
    EXPECT_EQ(again.App().scores[30 + c_MyApp::ScoresPerList], score);
  }
}

TEST_F(ReplayFiles, WhatIsNoReplayIsRefusedWithItsReasonAndExitStatus2) {
  UseStateFile("./.vantelstate");
  const std::string good = BotReplay(1, 100);
  std::ofstream(root / "good.brkr", std::ios::binary) << good;
  std::ofstream(root / "short.brkr", std::ios::binary) << good.substr(0, 100);
  std::ofstream(root / "damaged.brkr", std::ios::binary) << good.substr(0, good.size() - 1) + "x";
  std::ofstream(root / "empty.brkr");
  fs::create_directory(root / "folder.brkr");
  ASSERT_EQ(::mkfifo((root / "fifo.brkr").c_str(), 0600), 0);
  std::ofstream(root / "huge.brkr") << "BRKR";
  fs::resize_file(root / "huge.brkr", vt_replay::MaxFileBytes + 1);  // sparse: nothing is written
  struct Case {
    const char* file;
    const char* reason;
  };
  for (const Case& c : {Case{"missing.brkr", "No such file or directory"}, Case{"folder.brkr", "Is a directory"},
                        Case{"fifo.brkr", "not a regular file"}, Case{"empty.brkr", "the file is empty"},
                        Case{"short.brkr", "cut short"}, Case{"damaged.brkr", "checksum"},
                        Case{"huge.brkr", "larger than a replay can be"}}) {
    const std::string path = root / c.file;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(vt_sim_Verify(path.c_str(), out, err), 2) << c.file;
    std::rewind(err);
    char line[512] = {};
    ASSERT_NE(std::fgets(line, sizeof line, err), nullptr) << c.file;
    EXPECT_NE(std::string(line).find(c.reason), std::string::npos) << line;
    EXPECT_EQ(std::string(line).rfind("brakkel-sim: " + path, 0), 0u) << line;
    EXPECT_EQ(std::fgetc(err), EOF) << "one line";
    EXPECT_EQ(std::ftell(out), 0) << "nothing on standard output";
    std::fclose(out);
    std::fclose(err);
  }
  std::FILE* out = std::tmpfile();
  EXPECT_EQ(vt_sim_Verify((root / "good.brkr").c_str(), out, stderr), 0);
  std::rewind(out);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_EQ(std::string(line).substr(std::string(line).find(" updates=")), " updates=101 match=1\n");
  std::fclose(out);
}

}  // namespace
