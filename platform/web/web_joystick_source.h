// Joysticks in the browser: the page's gamepads (the Gamepad API), read as
// the desktop reads GLFW's raw joysticks. A pad the browser maps to its
// standard layout is also given in the reading's pad order.
#pragma once

#include "input/joystick_source.h"

class VtWebJoystickSource : public VtJoystickSource {
 public:
  bool Read(int port, VtJoystickReading& reading) override;
};
