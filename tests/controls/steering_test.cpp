// The analogue steering value from pointer drags, the stick and the keyboard
// ramps, and the rectangle touch test.
#include <vector>

#include "tests/controls/game_fixture.h"

namespace {

class SteeringTest : public GameFixture {
 protected:
  // The pointer as the frame cycle leaves it at the start of an update: the
  // previous position kept, and no jump on the update a press begins.
  void Pointer(bool down, int x, int y) {
    // The previous position is saved before the new one, so motion is new minus old.
    app.oldMouseX = app.mouseX;
    app.oldMouseY = app.mouseY;
    app.mouseX = x;
    app.mouseY = y;
    // On the update a press starts, old equals new, so that update carries no motion.
    if (app.oldMouseDown == 0 && down) {
      app.oldMouseX = x;
      app.oldMouseY = y;
    }
    app.pointerDown = down ? 1 : 0;
    // The next call sees through oldMouseDown whether the press was already under way.
    app.oldMouseDown = app.pointerDown;
  }

  // Play steers from its first update on with the pointer up, which clears
  // the drag anchor.
  void StartPlay() {
    // With the pointer up, p_AnalogueControl resets the drag, leaving dragX at -1 as the first
    // test checks.
    Pointer(false, 0, 0);
    app.p_AnalogueControl();
  }

  std::vector<float> SteerOverUpdates(int updates) {
    std::vector<float> values;
    for (int i = 0; i < updates; ++i) {
      app.p_AnalogueControl();
      values.push_back(app.steer);
    }
    return values;
  }

  // Replugs joystick 0 with the new axes, then NextUpdate brings the reading in.
  void StickAt(float x, float rawY) {
    VtJoystickReading reading;
    reading.axisCount = 2;
    reading.axes[0] = x;
    reading.axes[1] = rawY;
    joysticks.Plug(0, reading);
    NextUpdate();
  }
};

// Steer is the last two horizontal motions added and divided by 8: 0 + 1 gives 0.125, 1 + 1 gives
// 0.25, 1 + 0 gives 0.125.
TEST_F(SteeringTest, DragSteersByTheMotionOfTheLastTwoUpdates) {
  StartPlay();
  Pointer(true, 100, 200);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steer, 0);  // the press has just begun
  Pointer(true, 101, 200);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, 0.125f);
  Pointer(true, 102, 200);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, 0.25f);
  Pointer(true, 102, 200);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, 0.125f);
  Pointer(false, 102, 200);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steer, 0);
  EXPECT_EQ(app.dragX, -1);
}

// 0 + 8 already gives 1, and 8 + 8 = 16 gives 2, clamped to 1; 8 - 32 gives -3, clamped to -1.
TEST_F(SteeringTest, SixteenUnitDragOverTwoUpdatesClampsToOne) {
  StartPlay();
  Pointer(true, 300, 200);
  app.p_AnalogueControl();
  Pointer(true, 308, 200);
  app.p_AnalogueControl();
  Pointer(true, 316, 200);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steer, 1);
  Pointer(true, 284, 200);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steer, -1);
}

// steerY is the pointer's offset from the anchor over 8: 104 - 100 gives 0.5; when the pointer is
// far, the anchor moves 4 toward it, from 100 to 104 and back to 100.
TEST_F(SteeringTest, VerticalDragIsAnchoredAndTheAnchorTrailsAFarPointer) {
  StartPlay();
  Pointer(true, 100, 100);
  app.p_AnalogueControl();
  Pointer(true, 100, 104);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steerY, 0.5f);
  EXPECT_EQ(app.dragY, 100);
  Pointer(true, 100, 200);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steerY, 1);
  EXPECT_EQ(app.dragY, 104);
  Pointer(true, 100, 0);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steerY, -1);
  EXPECT_EQ(app.dragY, 100);
}

// An x of 0.1 gives no steer with y -0.15 but steer 0.1 with y -0.3, so the dead zone is judged on
// both axes together and x then passes through unscaled.
TEST_F(SteeringTest, StickSteersOutsideItsDeadZone) {
  StickAt(0.1f, -0.15f);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steer, 0);
  EXPECT_EQ(app.steerY, 0);
  StickAt(0.1f, -0.3f);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, 0.1f);
  StickAt(-0.9f, 0);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, -0.9f);
  // A stick overrides a drag.
  Pointer(true, 100, 100);
  app.p_AnalogueControl();
  Pointer(true, 116, 100);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, -0.9f);
}

// Holding Left ramps by 0.15 per update, reaching and staying at -1 on the seventh.
TEST_F(SteeringTest, KeyboardRampReachesFullSteerAndRunsOut) {
  Hold(vt_keys::Left);
  const std::vector<float> rising = SteerOverUpdates(8);
  const float expectedRise[] = {-0.15f, -0.3f, -0.45f, -0.6f, -0.75f, -0.9f, -1, -1};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(rising[i], expectedRise[i], 1e-5f) << i;
  EXPECT_EQ(app.rampX, -1);
  Release(vt_keys::Left);
  // Back to rest after five updates, but for single-precision rounding that
  // the sixth update removes.
  const std::vector<float> falling = SteerOverUpdates(6);
  const float expectedFall[] = {-0.8f, -0.6f, -0.4f, -0.2f, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(falling[i], expectedFall[i], 1e-6f) << i;
  EXPECT_EQ(app.rampX, 0);
  app.p_AnalogueControl();
  EXPECT_EQ(app.steer, 0);

  // A key overrides the stick.
  StickAt(0.5f, 0);
  // D holds Right, and the ramp starts at +0.15 despite the stick at 0.5.
  Hold(vt_keys::LetterD);
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, 0.15f);
}

TEST_F(SteeringTest, LeftAndRightTogetherCancel) {
  Hold(vt_keys::Left);
  Hold(vt_keys::Right);
  for (float steer : SteerOverUpdates(10)) EXPECT_NEAR(steer, 0, 1e-6f);
  Release(vt_keys::Right);
  app.p_AnalogueControl();
  // The first step after release is -0.15, so the ramp stayed at 0 while both keys were held.
  EXPECT_NEAR(app.steer, -0.15f, 1e-6f);
}

TEST_F(SteeringTest, DebugIndicatorShowsWhereTheSteeringPoints) {
  vt_Brakkel_jscrw = 640;
  vt_Brakkel_jscrh = 360;
  app.p_ResetDraw();
  Hold(vt_keys::Left);
  app.p_AnalogueControl();
  EXPECT_EQ(Records(), 0);  // debug overlay off

  vt_Brakkel_DebugMode = 1;
  // The second update with Left held brings steer to -0.3, which places the second ellipse.
  app.p_AnalogueControl();
  ASSERT_EQ(Records(), 2);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(RecordAt(r, vt_draw_record::Kind), vt_Brakkel_EllipseKind);
    EXPECT_EQ(RecordAt(r, vt_draw_record::Red), 0);
    EXPECT_EQ(RecordAt(r, vt_draw_record::Green), 180);
    EXPECT_EQ(RecordAt(r, vt_draw_record::Blue), 250);
    EXPECT_FLOAT_EQ(RecordAt(r, vt_draw_record::Alpha), 0.5f);
  }
  // The indicator sits 64 inside the bottom-right corner: 640 - 64 and 360 - 64.
  EXPECT_EQ(RecordAt(0, vt_draw_record::X), 576);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Y), 296);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Width), 12);
  // The second ellipse is offset from the first by 52 times steer.
  EXPECT_FLOAT_EQ(RecordAt(1, vt_draw_record::X), 576 - 52 * 0.3f);
  EXPECT_EQ(RecordAt(1, vt_draw_record::Y), 296);
  EXPECT_EQ(RecordAt(1, vt_draw_record::Height), 8);
}

// The accepted area reaches 6 beyond the near sides and 12 beyond the far ones: 100 - 6 to 140 +
// 12, and 50 - 6 to 70 + 12.
TEST_F(SteeringTest, TouchTestIsStrictAndWiderOnTheFarSides) {
  // Rectangle (100, 50, 40, 20): accepted strictly inside 94..152 by 44..82.
  const struct {
    int x, y;
    int hit;
  } cases[] = {
      {120, 60, 1}, {151, 60, 1}, {152, 60, 0}, {95, 60, 1},  {94, 60, 0},
      {120, 81, 1}, {120, 82, 0}, {120, 45, 1}, {120, 44, 0},
  };
  app.p_ResetDraw();
  for (const auto& c : cases) {
    // Touch slot 3 stands for any finger p_Touch scans.
    app.touchDown[3] = 1;
    app.touchX[3] = c.x;
    app.touchY[3] = c.y;
    EXPECT_EQ(app.p_Touch(100, 50, 40, 20), c.hit) << c.x << ", " << c.y;
    app.touchDown[3] = 0;
    // A lifted touch never hits, but the call still draws, giving two records per case.
    EXPECT_EQ(app.p_Touch(100, 50, 40, 20), 0) << "up at " << c.x << ", " << c.y;
  }
  // Each test draws its rectangle.
  EXPECT_EQ(Records(), 18);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Kind), vt_Brakkel_Missing);
  EXPECT_EQ(RecordAt(0, vt_draw_record::X), 100);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Width), 40);
}

}  // namespace
