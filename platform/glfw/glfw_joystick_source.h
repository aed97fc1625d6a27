// The joysticks of the real program, on GLFW 3.
#pragma once

#include "input/joystick_source.h"

// Port n is the n-th joystick GLFW currently has connected, counted in its
// joystick slot order, so the remaining pads move up when one is unplugged.
class VtGlfwJoystickSource : public VtJoystickSource {
 public:
  bool Read(int port, VtJoystickReading& reading) override;
};
