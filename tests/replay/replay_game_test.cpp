// Games recorded inside the game replay to the same score, level and update
// count: bot games of every mode, a game with a suspend, resizes, full-screen
// switches and a pause, and whatever is changed in the input stream never
// crashes the verifier.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "game/core/replay.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/headless_game.h"
#include "game/sim/sim_command.h"
#include "host/app.h"
#include "base/state_file.h"
#include "input/key_codes.h"
#include "tests/files/limited_child.h"
#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"
#include "tests/replay/replay_support.h"

namespace {

using namespace std::chrono_literals;

class ReplayGames : public ::testing::Test {
 protected:
  void SetUp() override { UseNullAudio(); }
};

VtReplay Decoded(const std::string& bytes) {
  VtReplayDecoded decoded = vt_replay_Decode(bytes);
  EXPECT_TRUE(decoded.replay) << decoded.reason;
  return decoded.replay ? std::move(*decoded.replay) : VtReplay{};
}

TEST_F(ReplayGames, BotGamesOfEveryModeAndClockReplayToAMatch) {
  struct Case {
    int mode, clock, variant;
  };
  for (const Case& c : {Case{1, 0, 1}, Case{2, 5000, 37171}, Case{3, 0, 0}, Case{3, 987654321, 987654321},
                        Case{3, -42, -42}}) {
    const VtReplay replay = Decoded(BotReplay(c.mode, 1500, c.clock));
    EXPECT_EQ(replay.header.mode, c.mode);
    EXPECT_EQ(replay.header.levelVariant, c.variant) << "mode " << c.mode;
    EXPECT_EQ(replay.header.updates, 1501u);
    EXPECT_GT(replay.header.finalScore, 0);
    const VtVerifyResult result = vt_sim_Replay(replay);
    EXPECT_TRUE(result.match) << "mode " << c.mode << " clock " << c.clock << ": score " << result.score << " of "
                              << replay.header.finalScore << ", updates " << result.updates;
  }
}

int32_t& SoundMode(VtReplayHeader& header) {
  return header.StartInt(VtReplayStartInt::Settings, vt_settings::SoundMode);
}

// What the start state holds besides the tower and the controls cannot
// change a run: the random generator (the tower reseeds it, and only
// particles and music draw from it during play), the sound mode and the
// debug display. What does change it is noticed.
TEST_F(ReplayGames, OnlyTheStartThatDecidesPlayChangesTheOutcome) {
  const VtReplay recorded = Decoded(BotReplay(3, 1500, 777));
  struct Case {
    const char* what;
    std::function<void(VtReplayHeader&)> change;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"another random generator state",
       [](VtReplayHeader& h) { h.StartInt(VtReplayStartInt::RandomSeed) ^= 0x5A5A5A5; }, true},
      {"sound off", [](VtReplayHeader& h) { SoundMode(h) = vt_settings::SoundOff; }, true},
      {"music only", [](VtReplayHeader& h) { SoundMode(h) = vt_settings::MusicOnly; }, true},
      {"debug display on", [](VtReplayHeader& h) { h.StartInt(VtReplayStartInt::DebugMode) = 1; }, true},
      {"another clock, so another tower", [](VtReplayHeader& h) { h.clock += 1; }, false},
      {"another final score", [](VtReplayHeader& h) { h.finalScore += 1; }, false},
  };
  for (const Case& c : cases) {
    VtReplay changed = recorded;
    c.change(changed.header);
    EXPECT_EQ(vt_sim_Replay(changed).match, c.matches) << c.what;
  }
}

// Plays a bot game of another mode, quits it through the pause menu and
// moves about the menu: whatever the game object keeps outside the start
// state (the tower, the ball, the camera, the effects, the score, the menu)
// is left as a finished game and the menu leave it.
void PlayAnotherGameFirst(c_HeadlessGame& game) {
  vt_sim_StartGame(game, 1, 4242);
  c_BotAtKeyboard bot(game.Host());
  for (int update = 0; update < 900 && game.App().screen == c_MyApp::ScreenPlay; ++update) {
    bot.p_Steer(game.App());
    game.Update();
    game.Render();
  }
  bot.p_Release();
  QuitThroughPauseMenu(game);
  Tap(game, vt_keys::Right);
  Tap(game, vt_keys::Right);
  Tap(game, vt_keys::Left);
  game.Frames(60);
}

// A game reads nothing outside its recorded start that the set-up of a new
// game does not set: a game recorded after another game replays in a fresh
// game object, and a fresh recording replays in a game object that played
// another game first.
TEST_F(ReplayGames, AGameWithAHistoryReplaysInAFreshGameAndBack) {
  std::string recordedAfterAnother;
  {
    c_HeadlessGame game;
    game.FinishLoading();
    PlayAnotherGameFirst(game);
    ASSERT_EQ(game.App().screen, c_MyApp::ScreenMenu);
    ASSERT_GT(game.App().level + game.App().score, 0) << "the first game left its traces";
    vt_sim_StartGame(game, 2, 0);
    c_BotAtKeyboard bot(game.Host());
    for (int update = 0; update < 1500; ++update) {
      bot.p_Steer(game.App());
      game.Update();
      game.Render();
    }
    recordedAfterAnother = game.App().p_FinishRecording();
  }
  const VtReplay afterAnother = Decoded(recordedAfterAnother);
  const VtVerifyResult fresh = vt_sim_Replay(afterAnother);
  EXPECT_TRUE(fresh.match) << "score " << fresh.score << " of " << afterAnother.header.finalScore;

  const VtReplay freshRecording = Decoded(BotReplay(3, 1500, 777));
  const VtReplayHeader& header = freshRecording.header;
  c_HeadlessGame game(header.deviceWidth, header.deviceHeight);
  game.FinishLoading();
  PlayAnotherGameFirst(game);
  c_MyApp& app = game.App();
  app.p_StartReplay(freshRecording);
  for (uint32_t i = 0; i <= header.updates + 1 && !app.p_ReplayEnded(); ++i) {
    game.Update();
    game.Render();
  }
  EXPECT_EQ(app.score, header.finalScore);
  EXPECT_EQ(app.level, header.finalLevel);
  EXPECT_EQ(app.p_ReplayUpdates(), header.updates);
}

TEST_F(ReplayGames, SuspendResizesFullScreenAndPauseReplayToAMatch) {
  std::string bytes;
  {
    c_HeadlessGame game(640, 480);
    game.FinishLoading();
    vt_sim_StartGame(game, 2, 0);
    c_BotAtKeyboard bot(game.Host());
    // What the window does at some updates of the game.
    const std::vector<std::pair<int, std::function<void()>>> script = {
        {200, [&] { game.Suspend(); }},
        {201, [&] { game.Resume(); }},
        {240, [&] { game.KeyDown(vt_keys::Escape); }},  // leaves the pause menu the resume opened
        {244, [&] { game.KeyUp(vt_keys::Escape); }},
        {400, [&] { game.Resize(800, 600); }},
        {700, [&] { game.Press(vt_keys::F11); }},
        {900, [&] { game.Press(vt_keys::F11); }},
        {1000, [&] { game.KeyDown(vt_keys::Escape); }},  // pauses
        {1004, [&] { game.KeyUp(vt_keys::Escape); }},
        {1060, [&] { game.KeyDown(vt_keys::Escape); }},  // and goes on
        {1064, [&] { game.KeyUp(vt_keys::Escape); }},
        {1200, [&] { game.Resize(500, 700); }},
    };
    size_t next = 0;
    int pausedUpdates = 0, scoreAt1100 = 0;
    for (int update = 1; update <= 1500; ++update) {
      if (next < script.size() && script[next].first == update) script[next++].second();
      bot.p_Steer(game.App());
      game.Update();
      game.Render();
      pausedUpdates += game.App().paused;
      if (update == 1100) scoreAt1100 = game.App().score;
    }
    EXPECT_EQ(game.App().screen, c_MyApp::ScreenPlay);
    EXPECT_GT(pausedUpdates, 90) << "both pauses took";
    EXPECT_LT(pausedUpdates, 200) << "both pauses ended";
    EXPECT_GT(game.App().score, scoreAt1100) << "play went on after them";
    bytes = game.App().p_FinishRecording();
  }
  const VtReplay replay = Decoded(bytes);
  int counts[5] = {};
  for (const VtReplayEvent& event : replay.events) ++counts[static_cast<int>(event.kind)];
  EXPECT_EQ(counts[static_cast<int>(VtReplayEventKind::Suspend)], 1);
  EXPECT_EQ(counts[static_cast<int>(VtReplayEventKind::Resume)], 1);
  EXPECT_EQ(counts[static_cast<int>(VtReplayEventKind::FullScreen)], 2);
  EXPECT_EQ(counts[static_cast<int>(VtReplayEventKind::Resize)], 4);  // 800x600, full screen, back, 500x700
  const VtVerifyResult result = vt_sim_Replay(replay);
  EXPECT_TRUE(result.match) << "score " << result.score << " of " << replay.header.finalScore << ", updates "
                            << result.updates << " of " << replay.header.updates;
  // The events are what makes it match.
  VtReplay withoutEvents = replay;
  withoutEvents.events.clear();
  EXPECT_FALSE(vt_sim_Replay(withoutEvents).match);
}

// brakkel-sim verify on a file, in a child with bounded memory and time.
LimitedOutcome VerifyInChild(const std::string& path) {
  const std::string sim = std::string(BRAKKEL_BINARY_DIR) + "/brakkel-sim";
  return RunLimited(
      [&] {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(sim.c_str(), sim.c_str(), "verify", path.c_str(), static_cast<char*>(nullptr));
        return 127;
      },
      size_t{512} << 20, 60s);
}

TEST_F(ReplayGames, AByteChangedAnywhereInTheInputNeverCrashesTheVerifier) {
  const std::string good = BotReplay(1, 1000);
  const StreamPlace stream = StreamOf(good);
  ASSERT_GT(stream.length, 20u);
  TempFolder folder;
  const std::string path = folder / "changed.brkr";
  const size_t positions = 16;
  for (size_t k = 0; k < positions; ++k) {
    const size_t at = stream.offset + k * (stream.length - 1) / (positions - 1);
    std::string changed = good;
    changed[at] = static_cast<char>(changed[at] ^ (k % 2 ? 0xFF : 0x01 << (k % 8)));
    // As changed, the checksum refuses it.
    vt_files_ReplaceFile(path, changed);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    EXPECT_EQ(vt_sim_Verify(path.c_str(), quiet, quiet), 2) << "byte " << at;
    std::fclose(quiet);
    // With the checksum made right, it is replayed or refused, never a crash.
    vt_files_ReplaceFile(path, Reseal(changed));
    const LimitedOutcome outcome = VerifyInChild(path);
    EXPECT_TRUE(outcome.inTime) << "byte " << at;
    EXPECT_EQ(outcome.signal, 0) << "byte " << at;
    EXPECT_TRUE(outcome.exitCode == 0 || outcome.exitCode == 1 || outcome.exitCode == 2)
        << "byte " << at << ": exit " << outcome.exitCode;
  }
}

}  // namespace
