// Controls and effects inside the running game: the headless game with its
// real host, delegate and input device, through the frame cycle and play.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "input/key_codes.h"
#include "game/sim/headless_game.h"
#include "tests/game/game_test_support.h"
#include "tests/input/fake_joystick_source.h"
#include "input/input_device.h"
#include "tests/game/draw_records.h"

namespace {

constexpr int EffectSheet = 96;

class InGameTest : public ::testing::Test {
 protected:
  InGameTest() { gametest::UseNullAudioBackend(); }

  static int RecordsOfSlot(const c_MyApp& app, int slot) {
    int count = 0;
    for (int r = 0; r < DrawRecordCount(app); ++r) {
      if (DrawRecordAt(app, r, vt_draw_record::Kind) == slot) ++count;
    }
    return count;
  }

  gametest::TempWorkingFolder folder;
};

TEST_F(InGameTest, ICadeLettersTypedBetweenUpdatesHoldUntilReleased) {
  c_HeadlessGame game;
  game.FinishLoading();
  c_MyApp& app = game.App();
  app.p_iCade(1);
  game.Char('w');
  game.Update();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(app.p_PlayKey(vt_actions::Up, 0, -1), 1) << i;
    EXPECT_EQ(app.keyLatch, 0) << "latched only by a screen acting on it";
    game.Update();
  }
  game.Char('E');
  game.Update();
  EXPECT_EQ(app.p_PlayKey(vt_actions::Up, 0, -1), 0);
}

TEST_F(InGameTest, GamePadIsReadByEachUpdate) {
  VtFakeJoystickSource joysticks;
  c_HeadlessGame game;
  game.Host().SetJoystickSource(&joysticks);
  game.FinishLoading();
  c_MyApp& app = game.App();
  // In play, Start pauses; in the menu it would end the program.
  app.screen = c_MyApp::ScreenNewGame;
  game.Frames(2);
  ASSERT_EQ(app.screen, c_MyApp::ScreenPlay);
  VtJoystickReading pad;
  pad.gamepad = true;
  pad.padButtons[GLFW_GAMEPAD_BUTTON_START] = true;
  joysticks.Plug(0, pad);
  game.Update();
  EXPECT_EQ(app.p_PlayKeyAll(vt_actions::Back, 1), 1);
  EXPECT_EQ(app.paused, 1);
  joysticks.Unplug(0);
  game.Update();
  EXPECT_EQ(app.p_PlayKeyAll(vt_actions::Back, 1), 0);
}

// A game in play steers by the held arrow key and draws the star field
// behind the tower and the landing dust.
TEST_F(InGameTest, PlaySteersAndDrawsStarsAndDust) {
  c_HeadlessGame game(1280, 720);
  game.FinishLoading();
  c_MyApp& app = game.App();
  app.screen = c_MyApp::ScreenNewGame;
  game.Frames(2);  // the game is set up, then its first play update runs
  ASSERT_EQ(app.screen, c_MyApp::ScreenPlay);
  EXPECT_EQ(RecordsOfSlot(app, EffectSheet), 101);  // the stars, before the ball moves

  game.Frames(160);  // the intro, then the first bounces on the start line
  int active = 0;
  for (int s = 0; s <= app.particleMax; ++s) active += app.particles[s * 10] > 0 ? 1 : 0;
  EXPECT_GT(active, 0);
  EXPECT_EQ(RecordsOfSlot(app, EffectSheet), 101 + active);

  const float column = app.player[1] + app.player[3];
  game.KeyDown(vt_keys::Left);
  game.Frames(7);
  EXPECT_EQ(app.steer, -1);
  EXPECT_LT(app.player[1] + app.player[3], column - 0.5f);
  game.KeyUp(vt_keys::Left);
}

}  // namespace
