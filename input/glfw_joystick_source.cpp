// The desktop's joysticks: GLFW 3's, game pads through its mapping database.
#include <GLFW/glfw3.h>

#include <algorithm>

#include "input/joystick_source.h"

namespace {

// The named order is GLFW's own.
static_assert(GLFW_GAMEPAD_BUTTON_DPAD_LEFT == VtJoystickReading::DpadLeft &&
              GLFW_GAMEPAD_BUTTON_GUIDE == VtJoystickReading::Guide &&
              GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER == VtJoystickReading::RightTrigger);

// The GLFW joystick slot of the port-th connected joystick, or -1.
int ConnectedJoystick(int port) {
  for (int jid = GLFW_JOYSTICK_1; jid <= GLFW_JOYSTICK_LAST; ++jid) {
    if (glfwJoystickPresent(jid) == GLFW_TRUE && port-- == 0) return jid;
  }
  return -1;
}

bool ReadGamepad(int jid, VtJoystickReading& reading) {
  GLFWgamepadstate state;
  if (glfwJoystickIsGamepad(jid) != GLFW_TRUE || glfwGetGamepadState(jid, &state) != GLFW_TRUE) return false;
  std::copy(state.axes, state.axes + VtJoystickReading::GamepadAxes, reading.padAxes);
  for (int b = 0; b < VtJoystickReading::GamepadButtons; ++b) reading.padButtons[b] = state.buttons[b] == GLFW_PRESS;
  return true;
}

}  // namespace

bool VtGlfwJoystickSource::Read(int port, VtJoystickReading& reading) {
  int jid = ConnectedJoystick(port);
  if (jid < 0) return false;
  int axisCount = 0;
  int buttonCount = 0;
  const float* axes = glfwGetJoystickAxes(jid, &axisCount);
  // Includes the hat directions as buttons after the real ones.
  const unsigned char* buttons = glfwGetJoystickButtons(jid, &buttonCount);
  if (axes == nullptr || buttons == nullptr) return false;  // unplugged meanwhile
  reading = VtJoystickReading();
  reading.axisCount = axisCount;
  std::copy(axes, axes + std::min(axisCount, VtJoystickReading::MaxAxes), reading.axes);
  reading.buttonCount = buttonCount;
  for (int b = 0; b < std::min(buttonCount, VtJoystickReading::MaxButtons); ++b) {
    reading.buttons[b] = buttons[b] == GLFW_PRESS;
  }
  reading.gamepad = ReadGamepad(jid, reading);
  return true;
}

VtJoystickSource& vt_input_PlatformJoystickSource() {
  static VtGlfwJoystickSource glfwSource;
  return glfwSource;
}
