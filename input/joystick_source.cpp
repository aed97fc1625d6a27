#include "input/joystick_source.h"

#include <algorithm>

namespace {

// The pad's buttons in the order of the game's button numbers: A, B, X, Y,
// shoulders, back, start, d-pad left, up, right, down, stick presses, guide.
constexpr int PadButtonForGameButton[VtJoystickReading::GamepadButtons] = {
    vt_pad::A,         vt_pad::B,          vt_pad::X,        vt_pad::Y,         vt_pad::LeftBumper,
    vt_pad::RightBumper, vt_pad::Back,     vt_pad::Start,    vt_pad::DpadLeft,  vt_pad::DpadUp,
    vt_pad::DpadRight, vt_pad::DpadDown,   vt_pad::LeftThumb, vt_pad::RightThumb, vt_pad::Guide,
};

// Triggers rest at 0 like any other third axis: 0 released, 1 fully pressed.
float TriggerValue(float padTrigger) { return (padTrigger + 1) * 0.5f; }

// Sticks in the first two axis slots, up positive; the triggers as the third
// axis of each stick.
void FillFromGamepad(const VtJoystickReading& reading, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                     Array<bool>& buttons) {
  const float* pad = reading.padAxes;
  joyX[0] = pad[vt_pad::LeftX];
  joyY[0] = -pad[vt_pad::LeftY];
  joyZ[0] = TriggerValue(pad[vt_pad::LeftTrigger]);
  joyX[1] = pad[vt_pad::RightX];
  joyY[1] = -pad[vt_pad::RightY];
  joyZ[1] = TriggerValue(pad[vt_pad::RightTrigger]);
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

bool vt_input_ReadJoystick(VtJoystickSource& source, int port, Array<float>& joyX, Array<float>& joyY,
                           Array<float>& joyZ, Array<bool>& buttons) {
  VtJoystickReading reading;
  if (!source.Read(port, reading)) return false;
  if (reading.gamepad) {
    FillFromGamepad(reading, joyX, joyY, joyZ, buttons);
  } else {
    FillFromRawJoystick(reading, joyX, joyY, joyZ, buttons);
  }
  return true;
}
