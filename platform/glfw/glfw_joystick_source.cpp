// GLFW 3's joysticks read for the game. Game pads that GLFW recognises (its
// built-in mapping database) are also read as pads, in the pad order of a
// joystick reading.
#include "platform/glfw/glfw_joystick_source.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace {

// GLFW's pad axes and buttons in the pad order of a reading.
constexpr int GlfwPadAxis[VtJoystickReading::GamepadAxes] = {
    GLFW_GAMEPAD_AXIS_LEFT_X,  GLFW_GAMEPAD_AXIS_LEFT_Y,        GLFW_GAMEPAD_AXIS_RIGHT_X,
    GLFW_GAMEPAD_AXIS_RIGHT_Y, GLFW_GAMEPAD_AXIS_LEFT_TRIGGER, GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER,
};
constexpr int GlfwPadButton[VtJoystickReading::GamepadButtons] = {
    GLFW_GAMEPAD_BUTTON_A,           GLFW_GAMEPAD_BUTTON_B,          GLFW_GAMEPAD_BUTTON_X,
    GLFW_GAMEPAD_BUTTON_Y,           GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
    GLFW_GAMEPAD_BUTTON_BACK,        GLFW_GAMEPAD_BUTTON_START,      GLFW_GAMEPAD_BUTTON_GUIDE,
    GLFW_GAMEPAD_BUTTON_LEFT_THUMB,  GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, GLFW_GAMEPAD_BUTTON_DPAD_UP,
    GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,  GLFW_GAMEPAD_BUTTON_DPAD_DOWN,  GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
};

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
  for (int a = 0; a < VtJoystickReading::GamepadAxes; ++a) reading.padAxes[a] = state.axes[GlfwPadAxis[a]];
  for (int b = 0; b < VtJoystickReading::GamepadButtons; ++b) {
    reading.padButtons[b] = state.buttons[GlfwPadButton[b]] == GLFW_PRESS;
  }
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
