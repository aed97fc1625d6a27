// Where joystick readings come from: the window system's joysticks in the
// game, a scripted source in tests. The host that made the input device polls
// its joysticks through a source.
#pragma once

#include "base/vantel_types.h"

// A game pad's axes and buttons, as a reading's pad values are ordered (the
// order of the common game pad mappings, GLFW's among them).
namespace vt_pad {

constexpr int LeftX = 0;
constexpr int LeftY = 1;
constexpr int RightX = 2;
constexpr int RightY = 3;
constexpr int LeftTrigger = 4;
constexpr int RightTrigger = 5;

constexpr int A = 0;
constexpr int B = 1;
constexpr int X = 2;
constexpr int Y = 3;
constexpr int LeftBumper = 4;
constexpr int RightBumper = 5;
constexpr int Back = 6;
constexpr int Start = 7;
constexpr int Guide = 8;
constexpr int LeftThumb = 9;
constexpr int RightThumb = 10;
constexpr int DpadUp = 11;
constexpr int DpadRight = 12;
constexpr int DpadDown = 13;
constexpr int DpadLeft = 14;

}  // namespace vt_pad

// One joystick as the window system reports it at one moment.
struct VtJoystickReading {
  static constexpr int MaxAxes = 6;
  static constexpr int MaxButtons = 32;
  static constexpr int GamepadAxes = 6;
  static constexpr int GamepadButtons = 15;

  // Raw axes and buttons in the device's own order. The counts are what the
  // device reports and may exceed the stored values; axes lie in -1..1.
  int axisCount = 0;
  float axes[MaxAxes] = {};
  int buttonCount = 0;
  bool buttons[MaxButtons] = {};

  // Set when the window system knows the device as a game pad; the pad
  // values are then in vt_pad's order, sticks with y positive downward and
  // triggers from -1 released to 1 fully pressed.
  bool gamepad = false;
  float padAxes[GamepadAxes] = {};
  bool padButtons[GamepadButtons] = {};
};

class VtJoystickSource {
 public:
  virtual ~VtJoystickSource() = default;
  // Fills the reading of joystick port 0 to 3; false when there is no such
  // joystick. Nothing is remembered between calls, so plugging and
  // unplugging take effect at the next read.
  virtual bool Read(int port, VtJoystickReading& reading) = 0;
};

// The host's joystick poll: reads one joystick through the source and fills
// a joystick state, vertical axes positive when pushed up. False when there
// is no such joystick.
//
// Game pads are reported in the game's button numbering and with their
// sticks first. Other joysticks are read raw: their axes in the device's
// order, arranged by the axis count, with only the main stick's vertical axis
// (the second one) negated, because window systems report it positive
// downward; which raw axis is a second stick's vertical is unknown, so the
// others pass as reported.
bool vt_input_ReadJoystick(VtJoystickSource& source, int port, Array<float>& joyX, Array<float>& joyY,
                           Array<float>& joyZ, Array<bool>& buttons);
