// Watching a replay in the window is the game's replay mode behind the
// host's watched replay (c_ReplayWatch): the file is checked before the
// window, and what the viewer does with the window (F11) leaves the run as
// it was recorded.
#include <gtest/gtest.h>

#include "game/frontend/replay_watch.h"
#include "game/sim/headless_game.h"
#include "host/state_file.h"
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
    }
    score = game.App().score;
    level = game.App().level;
    updates = game.App().p_ReplayUpdates();
    fullScreenAtEnd = game.Windows().fullscreen;
  }

  TempFolder folder;
  int score = 0, level = 0;
  uint32_t updates = 0;
  bool fullScreenAtEnd = false;
};

TEST_F(ReplayWatch, TheViewersFullScreenSwitchesLeaveTheRunAsRecorded) {
  const std::string path = folder.path + "/bot.brkr";
  ASSERT_EQ(vt_files_ReplaceFile(path, BotReplay(2, 1200)), 0);
  c_ReplayWatch watch;
  ASSERT_EQ(watch.Open(path), "");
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

}  // namespace
