/*
 * Checks how an input device reads joysticks through a VtLoopGame host whose joystick source is a
 * fake holding scripted readings. A reading is plugged into a unit, p_BeginUpdate reads it into
 * the device, and the tests check buttons and sticks through the vt_input_Joy functions or
 * straight from joyStates. The tests cover hits of held buttons, how a missing pad stops the poll,
 * how raw axes are arranged by their count, which buttons a device has, and how gamepad buttons
 * and sticks are renumbered.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "tests/input/fake_joystick_source.h"
#include "input/input_device.h"
#include "input/joystick_source.h"
#include "tests/input/input_test_hosts.h"
#include "tests/host/null_window_system.h"

namespace {

// axisCount is set to the full list length even when more values are given than MaxAxes and only
// the first MaxAxes are stored. The device is thus told about axes the array does not hold.
VtJoystickReading RawJoystick(std::initializer_list<float> axes, int buttonCount) {
  VtJoystickReading reading;
  reading.axisCount = static_cast<int>(axes.size());
  int i = 0;
  for (float a : axes) {
    if (i < VtJoystickReading::MaxAxes) reading.axes[i] = a;
    ++i;
  }
  reading.buttonCount = buttonCount;
  return reading;
}

// A real GLFW host and input device reading joysticks from a fake source.
class JoystickTest : public ::testing::Test {
 protected:
  // The host in VtGame::_game is swapped for the fixture's host and restored in TearDown, so other
  // tests keep the host they had.
  void SetUp() override {
    previousHost = VtGame::_game;
    VtGame::_game = &host;
    host.SetJoystickSource(&source);
    vt_input_SetInputDevice(&device);
  }
  void TearDown() override {
    vt_input_SetInputDevice(nullptr);
    VtGame::_game = previousHost;
  }

  // One full update: p_BeginUpdate reads the joysticks and p_EndUpdate closes the update, so the
  // next hit count starts fresh.
  void Update() {
    device.p_BeginUpdate();
    device.p_EndUpdate();
  }

  // The six stick values of one joystick in the order x0, y0, z0, x1, y1, z1.
  std::array<float, 6> Sticks(int unit) {
    // Reads joyStates directly because the z values are checked too.
    c_JoyState* s = device.joyStates[unit];
    return {s->joyX[0], s->joyY[0], s->joyZ[0], s->joyX[1], s->joyY[1], s->joyZ[1]};
  }

  NullWindowSystem windows;
  VtLoopGame host{&windows};
  VtFakeJoystickSource source;
  c_InputDevice device{&host};
  VtGame* previousHost = nullptr;
};

// A pressed button of unit 0 also reads as key code JoystickButtons + 3. It counts one hit at the
// first read, no hit while still held at the next, and reads as up at the read after it is
// released.
TEST_F(JoystickTest, ButtonsBecomeKeyCodesWithHits) {
  source.Plug(0, RawJoystick({0, 0}, 12));
  source.Reading(0).buttons[3] = true;
  device.p_BeginUpdate();
  EXPECT_TRUE(vt_input_JoyDown(3, 0));
  EXPECT_TRUE(vt_input_KeyDown(vt_keys::JoystickButtons + 3));
  EXPECT_EQ(vt_input_JoyHit(3, 0), 1);
  device.p_EndUpdate();
  device.p_BeginUpdate();
  EXPECT_TRUE(vt_input_JoyDown(3, 0));
  EXPECT_EQ(vt_input_JoyHit(3, 0), 0) << "a held button is one hit";
  device.p_EndUpdate();
  source.Reading(0).buttons[3] = false;
  device.p_BeginUpdate();
  EXPECT_FALSE(vt_input_JoyDown(3, 0));
}

// All four pads first read button 2 down with axes (0.5, -0.25). Unit 0 is then unplugged and the
// others are given new readings. Units 1 to 3 still show the old values, so the poll stops at the
// first missing pad. JoyY reads 0.25 because the first y axis is negated.
TEST_F(JoystickTest, MissingJoystickEndsThePollAndLaterOnesKeepTheirState) {
  for (int unit = 0; unit < 4; ++unit) {
    source.Plug(unit, RawJoystick({0.5f, -0.25f}, 4));
    source.Reading(unit).buttons[2] = true;
  }
  Update();
  source.Unplug(0);
  for (int unit = 1; unit < 4; ++unit) source.Plug(unit, RawJoystick({-1, 1}, 4));
  Update();
  for (int unit = 1; unit < 4; ++unit) {
    EXPECT_TRUE(vt_input_JoyDown(2, unit)) << unit;
    EXPECT_EQ(vt_input_JoyX(0, unit), 0.5f) << unit;
    EXPECT_EQ(vt_input_JoyY(0, unit), 0.25f) << unit;
  }
  // The unplugged pad itself lets go rather than leaving its button held.
  EXPECT_FALSE(vt_input_JoyDown(2, 0));
  // All six sticks of the unplugged unit read zero.
  EXPECT_EQ(Sticks(0), (std::array<float, 6>{}));

  // Once unit 0 is back, the poll reaches units 1 to 3 again, and their new readings have no
  // button held.
  source.Plug(0, RawJoystick({0.75f, 0}, 4));
  Update();
  EXPECT_EQ(vt_input_JoyX(0, 0), 0.75f) << "a pad plugged in again is read at the next update";
  EXPECT_FALSE(vt_input_JoyDown(2, 1)) << "and the ones after it are read again";
}

// A joystick key code pressed from the keyboard stays held across an update when no pad is
// plugged, because the poll does not overwrite it.
TEST_F(JoystickTest, KeyCodesPressedWithoutAnyJoystickAreLeftAlone) {
  device.p_KeyEvent(c_VtGameEvent::KeyDown, vt_keys::JoystickButtons);
  Update();
  EXPECT_TRUE(vt_input_JoyDown(0, 0));
}

// The stick layout depends on the axis count, and only y0 is negated. With 4 axes, axis 2 goes to
// y1 and axis 3 to x1. With 5, axis 2 becomes z0, axis 3 y1 and axis 4 x1. With 6 they fill x0
// through z1 in order. Any axes beyond six are ignored.
TEST_F(JoystickTest, RawAxesAreArrangedByTheirCountWithTheMainStickUpPositive) {
  struct Case {
    std::initializer_list<float> axes;
    std::array<float, 6> expected;  // x0, y0, z0, x1, y1, z1
  };
  const Case cases[] = {
      {{0.1f, 0.2f}, {0.1f, -0.2f, 0, 0, 0, 0}},
      {{0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, -0.2f, 0, 0.4f, 0.3f, 0}},
      {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, {0.1f, -0.2f, 0.3f, 0.5f, 0.4f, 0}},
      {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.1f, -0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
      {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, {0.1f, -0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
  };
  // Each case plugs unit 0 again and runs a full update before reading the sticks.
  for (const Case& c : cases) {
    source.Plug(0, RawJoystick(c.axes, 0));
    Update();
    EXPECT_EQ(Sticks(0), c.expected) << c.axes.size() << " axes";
  }
}

// Every button in the reading is set, but only the first buttonCount (12) read as down. Button 12
// and above stay released.
TEST_F(JoystickTest, ButtonsTheDeviceLacksStayReleased) {
  source.Plug(0, RawJoystick({0, 0}, 12));
  for (bool& b : source.Reading(0).buttons) b = true;  // beyond the count: not the device's
  Update();
  for (int b = 0; b < 32; ++b) EXPECT_EQ(vt_input_JoyDown(b, 0), b < 12) << b;
}

// When gamepad is set, padAxes and padButtons are used. The raw axes of 0.9 and the raw buttons,
// all set, must not show. Both stick y values are negated, so -1 reads 1 and 0.5 reads -0.5. The
// left trigger goes to z0 and the right to z1, with a released trigger at -1 reading 0 and a full
// one at 1 reading 1.
TEST_F(JoystickTest, GamePadsUseTheGamesButtonNumbersAndSticks) {
  VtJoystickReading pad = RawJoystick({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}, 20);
  for (bool& b : pad.buttons) b = true;  // the raw view must not leak through
  pad.gamepad = true;
  pad.padAxes[GLFW_GAMEPAD_AXIS_LEFT_X] = -0.5f;
  pad.padAxes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1;  // pushed up
  pad.padAxes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.25f;
  pad.padAxes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 0.5f;  // pulled down
  pad.padAxes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1;  // released
  pad.padAxes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 1;  // fully pressed
  source.Plug(1, pad);
  // Unit 0 gets an empty pad so that the poll, which stops at a missing unit, goes on to unit 1.
  source.Plug(0, RawJoystick({}, 0));
  Update();
  EXPECT_EQ(Sticks(1), (std::array<float, 6>{-0.5f, 1, 0, 0.25f, -0.5f, 1}));

  // Each GLFW pad button paired with the game button number it must read as.
  const std::pair<int, int> buttons[] = {
      {GLFW_GAMEPAD_BUTTON_A, 0},           {GLFW_GAMEPAD_BUTTON_B, 1},
      {GLFW_GAMEPAD_BUTTON_X, 2},           {GLFW_GAMEPAD_BUTTON_Y, 3},
      {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, 4}, {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, 5},
      {GLFW_GAMEPAD_BUTTON_BACK, 6},        {GLFW_GAMEPAD_BUTTON_START, 7},
      {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, 8},   {GLFW_GAMEPAD_BUTTON_DPAD_UP, 9},
      {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, 10}, {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, 11},
      {GLFW_GAMEPAD_BUTTON_LEFT_THUMB, 12}, {GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, 13},
      {GLFW_GAMEPAD_BUTTON_GUIDE, 14},
  };
  for (auto [padButton, gameButton] : buttons) {
    // All pad buttons are cleared each round so exactly one is pressed, and the loop checks that
    // no other game button reads down.
    for (bool& b : source.Reading(1).padButtons) b = false;
    source.Reading(1).padButtons[padButton] = true;
    Update();
    for (int b = 0; b < 32; ++b) {
      EXPECT_EQ(vt_input_JoyDown(b, 1), b == gameButton) << "GLFW pad button " << padButton << ", button " << b;
    }
  }
}

}  // namespace
