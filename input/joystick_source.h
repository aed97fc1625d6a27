// Where joystick readings come from: GLFW 3 in the game, a scripted source in
// tests. The host's joystick poll reads through the current source.
#pragma once

// One joystick as the windowing layer reports it at one moment.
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

  // Set when the windowing layer knows the device as a game pad; the pad
  // values are then in GLFW's game pad order (GLFW_GAMEPAD_AXIS_...,
  // GLFW_GAMEPAD_BUTTON_...), sticks with y positive downward and triggers
  // from -1 released to 1 fully pressed.
  bool gamepad = false;
  float padAxes[GamepadAxes] = {};
  bool padButtons[GamepadButtons] = {};

  // GLFW's game pad order, named for readers that do not include GLFW.
  enum PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
  enum PadButton {
    A, B, X, Y, LeftBumper, RightBumper, Back, Start, Guide, LeftThumb, RightThumb,
    DpadUp, DpadRight, DpadDown, DpadLeft
  };
};

class VtJoystickSource {
 public:
  virtual ~VtJoystickSource() = default;
  // Fills the reading of joystick port 0 to 3; false when there is no such
  // joystick. Nothing is remembered between calls, so plugging and
  // unplugging take effect at the next read.
  virtual bool Read(int port, VtJoystickReading& reading) = 0;
};

// Reads GLFW 3's joysticks. Port n is the n-th joystick GLFW currently has
// connected, counted in its joystick slot order, so the remaining pads move up
// when one is unplugged.
class VtGlfwJoystickSource : public VtJoystickSource {
 public:
  bool Read(int port, VtJoystickReading& reading) override;
};

// The platform's own source: GLFW's on the desktop, the browser's gamepads
// in the page.
VtJoystickSource& vt_input_PlatformJoystickSource();

// Sets the source the host polls; null restores the platform's own.
void vt_input_SetJoystickSource(VtJoystickSource* source);
