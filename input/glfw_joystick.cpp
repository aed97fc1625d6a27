// The host's joystick poll: reads one joystick through the current source and
// fills a joystick state, vertical axes positive when pushed up.
//
// Game pads that GLFW recognises (its built-in mapping database) are reported
// in the game's button numbering and with their sticks first. Other joysticks
// are read raw: their axes in the device's order, arranged by the axis count,
// with only the main stick's vertical axis (the second one) negated, because
// GLFW 3 reports it positive downward on every platform; which raw axis is a
// second stick's vertical is unknown, so the others pass as reported.
// The readings come from the platform's source (glfw_joystick_source.cpp on
// the desktop) or one a test sets.
#include <algorithm>

#include "host/vt_game.h"
#include "input/input_device.h"
#include "input/joystick_source.h"

namespace {

VtJoystickSource* currentSource = &vt_input_PlatformJoystickSource();

// GLFW's game pad buttons in the order of the game's button numbers: A, B,
// X, Y, shoulders, back, start, d-pad left, up, right, down, stick presses,
// guide.
using Pad = VtJoystickReading;
constexpr int PadButtonForGameButton[VtJoystickReading::GamepadButtons] = {
    Pad::A,        Pad::B,         Pad::X,         Pad::Y,        Pad::LeftBumper,
    Pad::RightBumper, Pad::Back,   Pad::Start,     Pad::DpadLeft, Pad::DpadUp,
    Pad::DpadRight, Pad::DpadDown, Pad::LeftThumb, Pad::RightThumb, Pad::Guide,
};

// Triggers rest at 0 like any other third axis: 0 released, 1 fully pressed.
float TriggerValue(float glfwTrigger) { return (glfwTrigger + 1) * 0.5f; }

// Sticks in the first two axis slots, up positive; the triggers as the third
// axis of each stick.
void FillFromGamepad(const VtJoystickReading& reading, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                     Array<bool>& buttons) {
  const float* pad = reading.padAxes;
  joyX[0] = pad[Pad::LeftX];
  joyY[0] = -pad[Pad::LeftY];
  joyZ[0] = TriggerValue(pad[Pad::LeftTrigger]);
  joyX[1] = pad[Pad::RightX];
  joyY[1] = -pad[Pad::RightY];
  joyZ[1] = TriggerValue(pad[Pad::RightTrigger]);
  for (int b = 0; b < VtJoystickReading::GamepadButtons; ++b) buttons[b] = reading.padButtons[PadButtonForGameButton[b]];
}

// Raw axes a0..a5 (missing ones 0) arranged by how many the device reports.
void FillFromRawJoystick(const VtJoystickReading& reading, Array<float>& joyX, Array<float>& joyY,
                         Array<float>& joyZ, Array<bool>& buttons) {
  float a[VtJoystickReading::MaxAxes] = {};
  int axes = std::clamp(reading.axisCount, 0, VtJoystickReading::MaxAxes);
  std::copy(reading.axes, reading.axes + axes, a);
  a[1] = -a[1];
  switch (reading.axisCount) {
    case 4:
      joyX[0] = a[0], joyY[0] = a[1], joyZ[0] = 0, joyX[1] = a[3], joyY[1] = a[2], joyZ[1] = 0;
      break;
    case 5:
      joyX[0] = a[0], joyY[0] = a[1], joyZ[0] = a[2], joyX[1] = a[4], joyY[1] = a[3], joyZ[1] = 0;
      break;
    default:
      joyX[0] = a[0], joyY[0] = a[1], joyZ[0] = a[2], joyX[1] = a[3], joyY[1] = a[4], joyZ[1] = a[5];
      break;
  }
  // Buttons the device lacks keep whatever they held.
  int count = std::clamp(reading.buttonCount, 0, VtJoystickReading::MaxButtons);
  for (int b = 0; b < count; ++b) buttons[b] = reading.buttons[b];
}

}  // namespace

void vt_input_SetJoystickSource(VtJoystickSource* source) { currentSource = source != nullptr ? source : &vt_input_PlatformJoystickSource(); }

bool VtGlfwGame::PollJoystick(int port, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                              Array<bool>& buttons) {
  if (port < 0 || port >= c_InputDevice::JoystickCount || Watching()) return false;
  VtJoystickReading reading;
  if (!currentSource->Read(port, reading)) return false;
  if (reading.gamepad) {
    FillFromGamepad(reading, joyX, joyY, joyZ, buttons);
  } else {
    FillFromRawJoystick(reading, joyX, joyY, joyZ, buttons);
  }
  return true;
}
