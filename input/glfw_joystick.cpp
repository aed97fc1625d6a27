// The host's joystick poll: reads one joystick through the current source and
// fills a joystick state, vertical axes positive when pushed up.
//
// Game pads that GLFW recognises (its built-in mapping database) are reported
// in the game's button numbering and with their sticks first. Other joysticks
// are read raw: their axes in the device's order, arranged by the axis count,
// with only the main stick's vertical axis (the second one) negated, because
// GLFW 3 reports it positive downward on every platform; which raw axis is a
// second stick's vertical is unknown, so the others pass as reported.
#include <GLFW/glfw3.h>

#include <algorithm>

#include "host/vt_game.h"
#include "input/input_device.h"
#include "input/joystick_source.h"

namespace {

VtGlfwJoystickSource glfwSource;
VtJoystickSource* currentSource = &glfwSource;

// GLFW's game pad buttons in the order of the game's button numbers: A, B,
// X, Y, shoulders, back, start, d-pad left, up, right, down, stick presses,
// guide.
constexpr int PadButtonForGameButton[VtJoystickReading::GamepadButtons] = {
    GLFW_GAMEPAD_BUTTON_A,          GLFW_GAMEPAD_BUTTON_B,          GLFW_GAMEPAD_BUTTON_X,
    GLFW_GAMEPAD_BUTTON_Y,          GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER,
    GLFW_GAMEPAD_BUTTON_BACK,       GLFW_GAMEPAD_BUTTON_START,      GLFW_GAMEPAD_BUTTON_DPAD_LEFT,
    GLFW_GAMEPAD_BUTTON_DPAD_UP,    GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, GLFW_GAMEPAD_BUTTON_DPAD_DOWN,
    GLFW_GAMEPAD_BUTTON_LEFT_THUMB, GLFW_GAMEPAD_BUTTON_RIGHT_THUMB, GLFW_GAMEPAD_BUTTON_GUIDE,
};

// Triggers rest at 0 like any other third axis: 0 released, 1 fully pressed.
float TriggerValue(float glfwTrigger) { return (glfwTrigger + 1) * 0.5f; }

// Sticks in the first two axis slots, up positive; the triggers as the third
// axis of each stick.
void FillFromGamepad(const VtJoystickReading& reading, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                     Array<bool>& buttons) {
  const float* pad = reading.padAxes;
  joyX[0] = pad[GLFW_GAMEPAD_AXIS_LEFT_X];
  joyY[0] = -pad[GLFW_GAMEPAD_AXIS_LEFT_Y];
  joyZ[0] = TriggerValue(pad[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER]);
  joyX[1] = pad[GLFW_GAMEPAD_AXIS_RIGHT_X];
  joyY[1] = -pad[GLFW_GAMEPAD_AXIS_RIGHT_Y];
  joyZ[1] = TriggerValue(pad[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER]);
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

void vt_input_SetJoystickSource(VtJoystickSource* source) { currentSource = source != nullptr ? source : &glfwSource; }

bool VtGlfwGame::PollJoystick(int port, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                              Array<bool>& buttons) {
  if (port < 0 || port >= c_InputDevice::JoystickCount || !viewer.PassInput()) return false;
  VtJoystickReading reading;
  if (!currentSource->Read(port, reading)) return false;
  if (reading.gamepad) {
    FillFromGamepad(reading, joyX, joyY, joyZ, buttons);
  } else {
    FillFromRawJoystick(reading, joyX, joyY, joyZ, buttons);
  }
  return true;
}
