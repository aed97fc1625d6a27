// The on-screen d-pad with its buttons, and tilt steering, behind their
// switches (off on the desktop).
#include <cmath>

#include "tests/controls/game_fixture.h"

namespace {

// PadSheet and IconSheet are the image slots whose draw records the tests look for; SetUp gives
// both a 32 by 32 frame, and the pad positions below are worked out from that size.
constexpr int PadSheet = 94;
constexpr int IconSheet = 97;

class OnScreenTest : public GameFixture {
 protected:
  // GameFixture::SetUp must run first, because it resets the start values and would otherwise
  // overwrite the switch and screen size set here. ReleaseTouches comes last so that no touch is
  // down at the first update.
  void SetUp() override {
    GameFixture::SetUp();
    vt_Brakkel_OnScreenControls = 1;
    vt_Brakkel_jscrw = 640;
    vt_Brakkel_jscrh = 480;
    app.screen = c_MyApp::ScreenPlay;
    app.imageDrawScale = 1;
    for (int slot : {PadSheet, IconSheet}) {
      app.imageInfo[vt_image_info::Index(slot, vt_image_info::FrameWidth)] = 32;
      app.imageInfo[vt_image_info::Index(slot, vt_image_info::FrameHeight)] = 32;
    }
    app.p_ResetDraw();
    ReleaseTouches();
  }

  // Several indices can be down at the same time, which is how the pinch test puts two fingers on
  // the screen.
  void Touch(int index, int x, int y) {
    app.touchDown[index] = 1;
    app.touchX[index] = x;
    app.touchY[index] = y;
    app.pointerDown = 1;
  }
  void ReleaseTouches() {
    for (int i = 0; i < c_MyApp::TouchCount; ++i) {
      app.touchDown[i] = 0;
      // Each released touch is parked at vt_Brakkel_Missing, so no earlier coordinate can still
      // hit a pad part.
      app.touchX[i] = app.touchY[i] = static_cast<int>(vt_Brakkel_Missing);
    }
    app.pointerDown = 0;
  }
  // One update's worth: the holds of the previous update are let go first.
  void RunPad() {
    // Only holds equal to 1 are cleared, so a key set by the pad drops after one update unless it
    // is touched again.
    for (int i = 0; i < vt_actions::VirtualHoldCount; ++i) {
      if (app.virtualKeys[i] == 1) app.virtualKeys[i] = 0;
    }
    // Resetting drawCount makes Records() count only the draws of this update.
    app.drawCount = 0;
    app.p_OnScreenControls();
  }
  int HeldVirtualKey() {
    for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) {
      // Returns the lowest held index, so the check assumes that at most one key is held at a
      // time.
      if (app.virtualKeys[i] != 0) return i;
    }
    return -1;
  }
};

// With the settings at 0 the pad is pushed into range: centre (32, 448),
// size 0.8, arms 25.6 from the centre, right-hand buttons mirrored.
TEST_F(OnScreenTest, PadArmsAndButtonsHoldVirtualKeysForOneUpdate) {
  // With centre (32, 448), the arm points lie 25 units off the centre: 7 = 32 - 25 and 423 = 448 -
  // 25. The point (300, 200) hits nothing.
  const struct {
    int x, y;
    int virtualKey;
  } cases[] = {
      {7, 448, vt_actions::Left},      {32, 423, vt_actions::Up},       {32, 473, vt_actions::Down},
      {57, 448, vt_actions::Right},    {627, 429, vt_actions::ButtonA}, {589, 467, vt_actions::ButtonB},
      {300, 200, -1},
  };
  for (const auto& c : cases) {
    Touch(2, c.x, c.y);
    RunPad();
    EXPECT_EQ(HeldVirtualKey(), c.virtualKey) << c.x << ", " << c.y;
    // In the miss case, index 0 stands in for the key and is expected to stay 0.
    EXPECT_EQ(app.virtualKeys[c.virtualKey < 0 ? 0 : c.virtualKey], c.virtualKey < 0 ? 0 : 1);
    ReleaseTouches();
    // One more update with no touch proves that the hold lasted a single update.
    RunPad();
    EXPECT_EQ(HeldVirtualKey(), -1);
  }
  EXPECT_EQ(app.settings[vt_settings::PadX], 32);
  EXPECT_EQ(app.settings[vt_settings::PadY], 32);
  EXPECT_EQ(app.settings[vt_settings::PadSize], 8);
  EXPECT_EQ(app.padX, 32);
  // padY 448 is 480 - 32: a PadY setting of 32 is measured up from the bottom of the 480-high
  // screen.
  EXPECT_EQ(app.padY, 448);

  // Four arms, the centre and two buttons, half transparent.
  ASSERT_EQ(Records(), 7);
  // Record 4 comes after the four arms and is the centre: frame 5, at x 32, with its width equal
  // to the pad size 0.8.
  EXPECT_EQ(RecordAt(4, vt_draw_record::Kind), PadSheet);
  EXPECT_EQ(RecordAt(4, vt_draw_record::Frame), 5);
  EXPECT_EQ(RecordAt(4, vt_draw_record::X), 32);
  EXPECT_FLOAT_EQ(RecordAt(4, vt_draw_record::Width), 0.8f);
  EXPECT_FLOAT_EQ(RecordAt(4, vt_draw_record::Alpha), 0.6f);
  EXPECT_FLOAT_EQ(RecordAt(6, vt_draw_record::Width), 1.2f);
}

TEST_F(OnScreenTest, WhilePausedTheArmsAreIdleAndThePadMovesAndResizes) {
  app.paused = 1;
  // While paused, a touch on the left arm drags the pad instead of holding Left.
  Touch(0, 7, 448);
  RunPad();
  EXPECT_EQ(app.virtualKeys[vt_actions::Left], 0);
  EXPECT_EQ(app.settings[vt_settings::PadX], 7);  // the centre button (size 3) caught the touch
  EXPECT_EQ(app.settings[vt_settings::PadY], 32);

  ReleaseTouches();
  Touch(0, 627, 429);
  RunPad();
  EXPECT_EQ(app.virtualKeys[vt_actions::ButtonA], 1);  // the mirrored buttons work while paused

  // Spreading two fingers by 32 units enlarges the pad by two tenths.
  ReleaseTouches();
  // PadX is moved away from the touches so that any drag would show in it.
  app.settings[vt_settings::PadX] = 200;
  Touch(0, 100, 300);
  // The first two-finger update only sets the starting spread. Widening it from 32 to 64 units
  // then adds 2 to PadSize, going from 8 to 10.
  Touch(1, 132, 300);
  RunPad();
  EXPECT_EQ(app.settings[vt_settings::PadSize], 8);
  Touch(1, 164, 300);
  RunPad();
  EXPECT_EQ(app.settings[vt_settings::PadSize], 10);
  EXPECT_EQ(app.settings[vt_settings::PadX], 200);  // two fingers never drag
  // padScale takes the new size one update later: 10 gives 1.0.
  RunPad();
  EXPECT_FLOAT_EQ(app.padScale, 1.0f);
  ReleaseTouches();
  RunPad();
  EXPECT_EQ(app.pinchActive, 0);
}

TEST_F(OnScreenTest, PadIsAbsentWhenSwitchedOffOutsidePlayOrWithICade) {
  Touch(0, 7, 448);
  // Each case switches the pad off in one way: flag off, menu screen, or iCade on. The touch stays
  // down on the left arm throughout.
  const struct {
    int flag, screen, iCade;
  } cases[] = {{0, c_MyApp::ScreenPlay, 0}, {1, c_MyApp::ScreenMenu, 0}, {1, c_MyApp::ScreenPlay, 1}};
  for (const auto& c : cases) {
    vt_Brakkel_OnScreenControls = c.flag;
    app.screen = c.screen;
    vt_Brakkel_iCadeControls = c.iCade;
    RunPad();
    EXPECT_EQ(Records(), 0);
    EXPECT_EQ(HeldVirtualKey(), -1);
  }
}

TEST_F(OnScreenTest, TiltIsSmoothedShownAndCalibrated) {
  vt_Brakkel_AccelerometerControls = 1;
  // The first step moves a quarter of the way from 0 toward the reading: 0.4 / 4 = 0.1 and -0.2 /
  // 4 = -0.05.
  device.p_MotionEvent(c_VtGameEvent::MotionAccel, 0, 0.4f, -0.2f, 0);
  app.p_TiltControls();
  EXPECT_FLOAT_EQ(app.tiltX, 0.4f);
  EXPECT_FLOAT_EQ(app.tiltSmoothX, 0.1f);
  EXPECT_FLOAT_EQ(app.tiltSmoothY, -0.05f);
  for (int i = 0; i < 30; ++i) app.p_TiltControls();
  EXPECT_EQ(app.tiltSmoothX, 0.4f);  // snapped once close
  EXPECT_EQ(app.tiltSmoothY, -0.2f);

  // The tilt dot is drawn 20 units per unit of tilt from (24, 456): x = 24 + 8 = 32 and y = 456 -
  // 4 = 452.
  app.drawCount = 0;
  app.p_TiltControls();
  ASSERT_EQ(Records(), 2);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Kind), IconSheet);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Frame), 7);
  EXPECT_EQ(RecordAt(1, vt_draw_record::Kind), vt_Brakkel_EllipseKind);
  EXPECT_FLOAT_EQ(RecordAt(1, vt_draw_record::X), 24 + 20 * 0.4f);
  EXPECT_FLOAT_EQ(RecordAt(1, vt_draw_record::Y), 456 - 20 * 0.2f);
  EXPECT_EQ(RecordAt(1, vt_draw_record::Width), 4);
  EXPECT_EQ(RecordAt(1, vt_draw_record::Green), 255);

  // Pressing the calibration button makes the current reading the rest position.
  Touch(0, 24, 456);
  app.p_TiltControls();
  EXPECT_FLOAT_EQ(app.accelZeroX, 0.4f);
  EXPECT_FLOAT_EQ(app.accelZeroY, -0.2f);
  // After calibration, the same reading counts as no tilt.
  app.p_TiltControls();
  EXPECT_EQ(app.tiltX, 0);

  // With iCade on, the tilt display is not drawn.
  vt_Brakkel_iCadeControls = 1;
  app.drawCount = 0;
  app.p_TiltControls();
  EXPECT_EQ(Records(), 0);
}

}  // namespace
