// Watching a replay in the window is the game's replay mode behind the
// host's watched replay (c_ReplayWatch): the file is checked before the
// window, and what the viewer does with the window (F11) leaves the run as
// it was recorded.
#include <gtest/gtest.h>

#include <functional>

#include "game/frontend/replay_watch.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/sim_command.h"
#include "game/sim/headless_game.h"
#include "base/state_file.h"
#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"
#include "tests/replay/replay_support.h"

namespace {

class ReplayWatch : public ::testing::Test {
 protected:
  void SetUp() override { UseNullAudio(); }

  // Watches the file headless as the window does: the game started, the
  // replay started, then update and render until the run has ended; the
  // viewer's action runs before the given update numbers.
  void Watch(c_ReplayWatch& watch, const std::vector<int>& flipsAt) {
    c_HeadlessGame game(watch.Width(), watch.Height());
    game.Host().Watch(&watch);
    watch.Start();
    size_t next = 0;
    for (int update = 1; update < 5000 && !watch.Ended(); ++update) {
      if (next < flipsAt.size() && flipsAt[next] == update) {
        game.Host().FlipViewerFullScreen();
        ++next;
      }
      game.Update();
      game.Render();
      widestWindow = std::max(widestWindow, game.Windows().width);
    }
    score = game.App().score;
    level = game.App().level;
    updates = game.App().p_ReplayUpdates();
    fullScreenAtEnd = game.Windows().fullscreen;
    windowsOpened = game.Windows().opens;
  }

  TempFolder folder;
  int score = 0, level = 0;
  uint32_t updates = 0;
  bool fullScreenAtEnd = false;
  int windowsOpened = 0;
  int widestWindow = 0;
};

TEST_F(ReplayWatch, TheViewersFullScreenSwitchesLeaveTheRunAsRecorded) {
  const std::string path = folder.path + "/bot.brkr";
  ASSERT_EQ(vt_files_ReplaceFile(path, BotReplay(2, 1200)), 0);
  c_ReplayWatch watch;
  ASSERT_EQ(watch.Open(path), std::nullopt);
  const VtReplayHeader expected = vt_replay_Decode(BotReplay(2, 1200)).replay->header;
  ASSERT_GT(expected.finalScore, 0);
  EXPECT_EQ(watch.Width(), 640);
  EXPECT_EQ(watch.Height(), 480);

  const std::vector<std::vector<int>> cases = {{}, {300}, {300, 700}, {100, 101, 102}};
  for (const std::vector<int>& flips : cases) {
    Watch(watch, flips);
    EXPECT_EQ(score, expected.finalScore) << flips.size() << " switches";
    EXPECT_EQ(level, expected.finalLevel) << flips.size() << " switches";
    EXPECT_EQ(updates, expected.updates) << flips.size() << " switches";
    EXPECT_EQ(fullScreenAtEnd, flips.size() % 2 == 1) << flips.size() << " switches";
  }
}

// While watching, the player's input goes to the host's viewer and no
// further: keys that pause, steer, switch full screen or quit, the mouse,
// touches and typed characters, each pressed in the middle of the run,
// leave the run as recorded (and the process running).
TEST_F(ReplayWatch, ThePlayersInputWhileWatchingLeavesTheRunAsRecorded) {
  const std::string path = folder.path + "/bot.brkr";
  ASSERT_EQ(vt_files_ReplaceFile(path, BotReplay(2, 1200)), 0);
  c_ReplayWatch watch;
  ASSERT_EQ(watch.Open(path), std::nullopt);
  const VtReplayHeader expected = vt_replay_Decode(BotReplay(2, 1200)).replay->header;

  c_HeadlessGame game(watch.Width(), watch.Height());
  const std::function<void()> inputs[] = {
      [&] { game.Press(vt_keys::Escape); },
      [&] { game.Press(vt_keys::Left); },
      [&] { game.KeyDown(vt_keys::Right); },
      [&] { game.KeyUp(vt_keys::Right); },
      [&] { game.Press(vt_keys::Space); },
      [&] { game.Press(vt_keys::Enter); },
      [&] { game.Press(vt_keys::F1); },
      [&] { game.Press(vt_keys::F2); },
      [&] { game.Press(vt_keys::F11); },
      [&] { game.Press(vt_keys::F4); },
      [&] { game.Press(vt_keys::Close); },
      [&] { game.Char('p'); },
      [&] {
        game.MouseDown(320, 240);
        game.MouseUp(320, 240);
      },
      [&] {
        game.TouchDown(0, 100, 400);
        game.TouchUp(0, 100, 400);
      },
  };
  game.Host().Watch(&watch);
  watch.Start();
  size_t next = 0;
  for (int update = 1; update < 5000 && !watch.Ended(); ++update) {
    if (update >= 200 && update % 40 == 0 && next < std::size(inputs)) inputs[next++]();
    game.Update();
    game.Render();
  }
  ASSERT_EQ(next, std::size(inputs)) << "the run ended before all input was given";
  EXPECT_EQ(game.App().score, expected.finalScore);
  EXPECT_EQ(game.App().level, expected.finalLevel);
  EXPECT_EQ(game.App().p_ReplayUpdates(), expected.updates);
  EXPECT_EQ(game.App().fullScreen, 0) << "the viewer's F11 reached the game";
}

// A window dragged by its corner changes size at every update: the run is
// watched to the same end as it was played and checked, with at most one
// window a second, none larger than the desktop (1280x720 here).
TEST_F(ReplayWatch, AFloodOfWindowSizesIsWatchedAsPlayedWithAWindowASecondAtMost) {
  constexpr int Updates = 900;
  const std::vector<std::pair<int, int>> sizes = {{640, 480}, {700, 500}, {1000, 700}, {2000, 1200}, {100, 90}};
  std::string bytes;
  {
    c_HeadlessGame game(640, 480);
    game.FinishLoading();
    vt_sim_StartGame(game, 2, 0);
    c_BotAtKeyboard bot(game.Host());
    int largestWidth = 0;
    for (int update = 1; update <= Updates; ++update) {
      if (update >= 200 && update < 500) {
        const auto [width, height] = sizes[static_cast<size_t>(update) % sizes.size()];
        game.Resize(width, height);
        largestWidth = std::max(largestWidth, game.Windows().width);
      }
      if (update == 500) game.Resize(640, 480);
      bot.p_Steer(game.App());
      game.Update();
      game.Render();
    }
    ASSERT_EQ(largestWidth, 2000);
    bytes = game.App().p_FinishRecording();
  }
  const std::string path = folder.path + "/flood.brkr";
  ASSERT_EQ(vt_files_ReplaceFile(path, bytes), 0);
  c_ReplayWatch watch;
  ASSERT_EQ(watch.Open(path), std::nullopt);
  const VtReplay replay = *vt_replay_Decode(bytes).replay;
  EXPECT_GT(replay.events.size(), 250u);
  EXPECT_TRUE(vt_sim_Replay(replay).match);

  Watch(watch, {});
  EXPECT_EQ(score, replay.header.finalScore);
  EXPECT_EQ(level, replay.header.finalLevel);
  EXPECT_EQ(updates, replay.header.updates);
  EXPECT_LE(windowsOpened, 1 + static_cast<int>(replay.header.updates) / 60 + 1);
  EXPECT_EQ(widestWindow, 1280);
}

}  // namespace
