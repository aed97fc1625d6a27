// Saves of copies of the game that share a folder, and saves that fail: no
// finished game is lost to another copy's save, a save that cannot be
// written says which file and why on one line of standard error and leaves
// the previous save alone, and a save killed half-way leaves at most one
// temporary file, which the next save removes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "game/core/my_app.h"
#include "game/core/replay.h"
#include "game/frontend/replay_files.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/headless_game.h"
#include "game/sim/sim_command.h"
#include "base/game_folders.h"
#include "base/state_file.h"
#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"
#include "tests/replay/replay_support.h"

namespace {

namespace fs = std::filesystem;

// Root ignores permission bits: a child becomes nobody so that they apply.
bool DropRootPrivileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// Runs body in a child process whose standard error goes to the file
// errors; returns the child's exit code (1000 when it did not exit).
int InChild(const std::string& errors, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(fd, 2);
    ::_exit(body() & 0xFF);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000;
}

// The temporary files of a save in a folder: names with a dot and six
// letters or digits after one of the game's file names.
std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  if (!fs::is_directory(folder)) return found;
  for (const std::string& name : FolderEntries(folder)) {
    for (const char* kept : {".vantelstate", "last-mode1.brkr", "best-mode1.brkr"}) {
      if (name.size() == std::strlen(kept) + 7 && name.rfind(std::string(kept) + ".", 0) == 0) found.push_back(name);
    }
  }
  return found;
}

// A game object saving through a real host, as the game does, to the state
// file in use.
class SharedSaves : public ::testing::Test {
 protected:
  SharedSaves() {
    VtGame::_game = &host;
    vt_app__game = &host;
    vt_Brakkel_SetStartValues();
  }
  ~SharedSaves() override {
    VtGame::_game = nullptr;
    vt_app__game = nullptr;
    vt_folders_Use(VtGameFolders{});
  }

  TempFolder folder;
  WorkingFolderScope inFolder{folder.path};
  VtLoopGame host{nullptr};
};

TEST_F(SharedSaves, EachFailedSaveNamesTheFileAndTheReasonAndKeepsThePreviousSave) {
  ::chmod(folder.path.c_str(), 0755);  // nobody may look in
  const std::string home = folder / "home";
  const std::string installed = home + "/brakkel/.vantelstate";
  const std::string strange = folder / "a\x1b[2Jname";
  const struct {
    const char* what;
    std::string stateFile;
    std::function<void()> make;
    bool asNobody;
    std::string line;  // what standard error shows
  } cases[] = {
      {"a folder in its place", "./.vantelstate", [] { fs::create_directory(".vantelstate"); }, false,
       "./.vantelstate: Is a directory"},
      {"a FIFO in its place", "./.vantelstate", [] { ::mkfifo(".vantelstate", 0666); }, false,
       "./.vantelstate: not a regular file"},
      {"a link to itself", "./.vantelstate", [] { fs::create_symlink(".vantelstate", ".vantelstate"); }, false,
       "./.vantelstate: Too many levels of symbolic links"},
      {"a link into a missing folder", "./.vantelstate", [] { fs::create_symlink("gone/state", ".vantelstate"); },
       false, "./.vantelstate: No such file or directory"},
      {"a link to /dev/zero", "./.vantelstate", [] { fs::create_symlink("/dev/zero", ".vantelstate"); }, false,
       "./.vantelstate: not a regular file"},
      {"a read-only working folder", "./.vantelstate",
       [&] {
         WriteBytes(".vantelstate", "old save");
         ::chmod(".vantelstate", 0666);
         ::chmod(folder.path.c_str(), 0555);
       },
       true, "./.vantelstate: Permission denied"},
      {"the data home a file", installed, [&] { WriteBytes(home, "a file"); }, false,
       installed + ": Not a directory"},
      {"a read-only data home", installed,
       [&] {
         fs::create_directories(home + "/brakkel");
         WriteBytes(installed, "old save");
         ::chmod(installed.c_str(), 0666);
         ::chmod(home.c_str(), 0755);
         ::chmod((home + "/brakkel").c_str(), 0555);
       },
       true, installed + ": Permission denied"},
      {"a name with a terminal escape", strange + "/brakkel/.vantelstate", [&] { WriteBytes(strange, "a file"); },
       false, folder / "a\\x1B[2Jname/brakkel/.vantelstate: Not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    // Read without blocking on a FIFO or reading /dev/zero for ever.
    const std::string before = vt_files_ReadSmallFile(c.stateFile, vt_files_MaxStateBytes);
    const std::string errors = "/tmp/brakkel-save-errors-" + std::to_string(::getpid());
    const int result = InChild(errors, [&] {
      if (c.asNobody && !DropRootPrivileges()) return 100;
      vt_folders_Use(VtGameFolders{"./data/", c.stateFile});
      c_MyApp app;
      app.p_Load();
      app.scores[0] = 77;
      return app.p_Save() == 0 ? 0 : 1;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadBytes(errors), "brakkel: cannot save the game's progress in " + c.line + "\n");
    EXPECT_EQ(vt_files_ReadSmallFile(c.stateFile, vt_files_MaxStateBytes), before);
    fs::remove(errors);
    ::chmod(folder.path.c_str(), 0755);
    if (fs::exists(home + "/brakkel")) ::chmod((home + "/brakkel").c_str(), 0755);
    for (const std::string& made : FolderEntries(folder.path)) fs::remove_all(folder / made);
  }

  const std::string errors = folder / "errors";
  EXPECT_EQ(InChild(errors,
                    [] {
                      vt_folders_Use(VtGameFolders{"./data/", ""});  // no home folder known
                      c_MyApp app;
                      return app.p_Save() == 0 ? 0 : 1;
                    }),
            1);
  EXPECT_EQ(ReadBytes(errors), "brakkel: cannot save the game's progress: no home folder to keep it in\n");
}

TEST_F(SharedSaves, EachReplayThatCannotBeWrittenIsNamedWithTheReason) {
  const std::string replays = folder / "replays";
  const struct {
    const char* what;
    std::function<void()> make;
    std::string line;
  } cases[] = {
      {"a file where the folder goes", [&] { WriteBytes(replays, "a file"); },
       "./replays/last-mode2.brkr: Not a directory"},
      {"a folder where the file goes", [&] { fs::create_directories(replays + "/last-mode2.brkr"); },
       "./replays/last-mode2.brkr: Is a directory"},
      {"a FIFO where the best goes",
       [&] {
         fs::create_directory(replays);
         ::mkfifo((replays + "/best-mode2.brkr").c_str(), 0666);
       },
       "./replays/best-mode2.brkr: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const std::string errors = folder / "errors";
    EXPECT_EQ(InChild(errors, [] { return vt_replay_WriteGame("BRKR a game", 2, true) ? 0 : 1; }), 1);
    EXPECT_EQ(ReadBytes(errors), "brakkel: cannot write the game's replay " + c.line + "\n");
    fs::remove_all(replays);
    fs::remove(errors);
  }
}

TEST_F(SharedSaves, TheNextSaveRemovesOnlyTheTemporaryFilesOfKilledSaves) {
  fs::create_directories("replays");
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".vantelstate.Ab3dE9", true},
      {"replays/last-mode1.brkr.zZ09aB", true},
      {"replays/best-mode3.brkr.QWERTY", true},
      {".vantelstate.bak", false},
      {".vantelstate.Ab3dE", false},
      {".vantelstate.Ab3dE9x", false},
      {".vantelstate.Ab-dE9", false},
      {"notes.Ab3dE9", false},
      {"replays/last-mode1.brkr.old", false},
      {"replays/last-mode4.brkr.zZ09aB", false},
      {"replays/.vantelstate.zZ09aB", false},
  };
  for (const auto& c : cases) WriteBytes(c.name, "left behind");
  fs::create_directory(".vantelstate.Folder");
  fs::create_symlink("notes.Ab3dE9", ".vantelstate.LinkAb");

  c_MyApp app;
  app.p_Load();
  EXPECT_EQ(app.p_Save(), 0);
  EXPECT_TRUE(vt_replay_WriteGame("BRKR a game", 1, false));
  for (const auto& c : cases) EXPECT_EQ(fs::exists(c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(".vantelstate.Folder"));
  EXPECT_TRUE(fs::is_symlink(".vantelstate.LinkAb"));
}

TEST_F(SharedSaves, AKillDuringASaveLeavesAtMostOneTemporaryFileWhichTheNextSaveRemoves) {
  const std::string replay(1 << 20, 'r');  // long enough to be caught writing
  const struct {
    const char* what;
    std::string folderOfFile;
    std::function<void(c_MyApp&)> save;
  } cases[] = {
      {"the state file", folder.path, [](c_MyApp& app) { EXPECT_EQ(app.p_Save(), 0); }},
      {"a replay", folder / "replays",
       [&](c_MyApp&) { EXPECT_TRUE(vt_replay_WriteGame(replay, 1, false)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c_MyApp app;
    app.p_Load();
    c.save(app);
    unsigned seed = 20261217;  // fixed, so that every run kills at the same moments
    int leftBehind = 0;
    for (int round = 0; round < 30; ++round) {
      const pid_t child = ::fork();
      if (child == 0) {
        for (;;) c.save(app);
      }
      seed = seed * 1664525u + 1013904223u;
      ::usleep(2000 + (seed >> 8) % 20000);
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
      const std::vector<std::string> temporaries = Temporaries(c.folderOfFile);
      EXPECT_LE(temporaries.size(), 1u) << "round " << round;
      leftBehind += static_cast<int>(temporaries.size());
      c.save(app);
      EXPECT_EQ(Temporaries(c.folderOfFile), std::vector<std::string>{}) << "round " << round;
    }
    std::printf("%s: %d of 30 kills left a temporary file\n", c.what, leftBehind);
  }
}

// A copy of the game that holds the lock too long (stopped, say) delays a
// save by at most the lock's wait; the save then goes on, leaving alone the
// temporary file that copy may still be writing.
TEST_F(SharedSaves, ASaveWaitsForAnotherCopysSaveOnlySoLong) {
  WriteBytes(".vantelstate.Ab3dE9", "another copy's save in progress");
  const VtFolderLock otherCopy(".", vt_files_SaveLockWait);
  ASSERT_TRUE(otherCopy.Held());
  c_MyApp app;
  app.p_Load();
  app.scores[0] = 55;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(app.p_Save(), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.9 * std::chrono::duration<double>(vt_files_SaveLockWait).count());
  EXPECT_LT(seconds, 10.0);
  EXPECT_TRUE(fs::exists(".vantelstate.Ab3dE9"));
  c_MyApp reader;
  reader.p_Load();
  EXPECT_EQ(reader.scores[0], 55);
}

// The state text's score fields of mode 2: its best ten and last ten.
std::pair<std::vector<int>, std::vector<int>> Mode2Lists(const std::string& text) {
  std::vector<std::string> fields;
  std::stringstream in(text);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  std::vector<int> best, last;
  for (int i = 0; i < 10 && fields.size() >= 98; ++i) {
    best.push_back(std::stoi(fields[56 + 2 * i]));
    last.push_back(std::stoi(fields[57 + 2 * i]));
  }
  return {best, last};
}

// The score of the game kept as mode 2's best; -1 when none is.
int BestReplayScore() {
  const VtReplayDecoded best = vt_replay_ReadFile("replays/best-mode2.brkr");
  return best.replay ? best.replay->header.finalScore : -1;
}

// A copy of the game in a process of its own, playing games of mode 2 when
// told: the number of updates the bot steers, after which the game is quit
// through the pause menu and saved. It answers with the score; a negative
// number starts a game and leaves it running, to be killed.
class GameProcess {
 public:
  GameProcess() {
    int orders[2], answers[2];
    if (::pipe(orders) != 0 || ::pipe(answers) != 0) throw std::runtime_error("pipe");
    pid = ::fork();
    if (pid == 0) {
      ::close(orders[1]);
      ::close(answers[0]);
      Serve(orders[0], answers[1]);
      ::_exit(0);
    }
    ::close(orders[0]);
    ::close(answers[1]);
    toChild = orders[1];
    fromChild = answers[0];
    int loaded = -1;  // the copy has read the state file
    if (::read(fromChild, &loaded, sizeof loaded) != sizeof loaded) throw std::runtime_error("no game");
  }
  ~GameProcess() {
    ::close(toChild);
    ::close(fromChild);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }

  int Play(int updates) {
    int score = -1;
    if (::write(toChild, &updates, sizeof updates) != sizeof updates) return -1;
    if (::read(fromChild, &score, sizeof score) != sizeof score) return -1;
    return score;
  }
  void Kill() { ::kill(pid, SIGKILL); }

 private:
  static void Serve(int orders, int answers) {
    c_HeadlessGame game(640, 480);
    game.FinishLoading();
    int updates = 0;
    if (::write(answers, &updates, sizeof updates) != sizeof updates) return;
    while (::read(orders, &updates, sizeof updates) == sizeof updates) {
      vt_sim_StartGame(game, 2, vt_app_Millisecs());
      c_MyApp& app = game.App();
      c_BotAtKeyboard bot(game.Host());
      for (int i = 0; i < std::abs(updates) && app.screen == c_MyApp::ScreenPlay; ++i) {
        bot.p_Steer(app);
        game.Update();
        game.Render();
      }
      bot.p_Release();
      int score = app.score;
      if (updates >= 0) {
        // A game the bot lost goes back to the menu by itself.
        if (app.screen == c_MyApp::ScreenPlay) QuitThroughPauseMenu(game);
        for (int i = 0; i < 400 && app.screen != c_MyApp::ScreenMenu; ++i) game.Frames(1);
        game.Frames(3);
        score = app.screen == c_MyApp::ScreenMenu ? app.scores[40] : -1;
      }
      if (::write(answers, &score, sizeof score) != sizeof score) return;
    }
  }

  pid_t pid = -1;
  int toChild = -1, fromChild = -1;
};

// Two copies of the game in one folder finish games in turns, and a third is
// killed in the middle of one: every finished game is in the lists in the
// order the games ended, and the best replay is the best game's.
TEST_F(SharedSaves, TwoGameProcessesInOneFolderLoseNoFinishedGame) {
  UseNullAudio();
  fs::create_directory_symlink(fs::path(BRAKKEL_SOURCE_DIR) / "data", "data");
  std::vector<int> ended;  // most recent first
  {
    GameProcess first, second;
    const int firstScore = first.Play(700);
    const int secondScore = second.Play(300);
    // The second copy still believes its game a new best: it must not
    // replace the better game kept as the best.
    ASSERT_GT(firstScore, secondScore);
    ASSERT_GT(secondScore, 0);
    ended = {secondScore, firstScore};
    EXPECT_EQ(BestReplayScore(), firstScore);
    {
      GameProcess killed;
      EXPECT_GE(killed.Play(-200), 0);  // in the middle of a game
      for (const auto& [copy, updates] : {std::pair{&first, 100}, {&second, 1200}, {&first, 0}, {&second, 500}}) {
        const int score = copy->Play(updates);
        ASSERT_GE(score, 0);
        ended.insert(ended.begin(), score);
      }
      killed.Kill();
    }
    ended.insert(ended.begin(), first.Play(400));
  }
  std::vector<int> best = ended;
  std::sort(best.begin(), best.end(), std::greater<int>());
  ended.resize(10);
  best.resize(10);

  const auto [savedBest, savedLast] = Mode2Lists(ReadBytes(".vantelstate"));
  EXPECT_EQ(savedBest, best);
  EXPECT_EQ(savedLast, ended);
  EXPECT_EQ(BestReplayScore(), best[0]);
  const VtReplayDecoded lastReplay = vt_replay_ReadFile("replays/last-mode2.brkr");
  ASSERT_TRUE(lastReplay.replay) << lastReplay.reason;
  EXPECT_EQ(lastReplay.replay->header.finalScore, ended[0]);
  EXPECT_EQ(Temporaries(folder.path), std::vector<std::string>{});
  EXPECT_EQ(Temporaries(folder / "replays"), std::vector<std::string>{});
}

}  // namespace
