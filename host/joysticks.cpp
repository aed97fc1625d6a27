/*
 * Joystick polling for the host: refused for bad ports, blocked input, or no joystick source.
 */
#include "host/vt_game.h"
#include "input/joystick_source.h"

bool VtLoopGame::PollJoystick(int port, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                              Array<bool>& buttons) {
  if (port < 0 || port >= c_InputDevice::JoystickCount || !viewer.PassInput() || !joysticks) return false;
  return vt_input_ReadJoystick(*joysticks, port, joyX, joyY, joyZ, buttons);
}
