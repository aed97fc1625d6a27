#include "platform/web/web_joystick_source.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

namespace {

// The standard layout's buttons in the reading's pad order
// (vt_pad): A, B, X, Y, the bumpers, back, start,
// guide, the thumbs, then up, right, down, left.
constexpr int StandardButtonOfPad[VtJoystickReading::GamepadButtons] = {0, 1, 2,  3,  4,  5,  8, 9,
                                                                         16, 10, 11, 12, 15, 13, 14};
// The standard layout's trigger buttons (0 released to 1 pressed).
constexpr int StandardLeftTrigger = 6;
constexpr int StandardRightTrigger = 7;
// The sticks' four axes come first in both orders; the triggers follow in the reading's.
constexpr int StickAxes = vt_pad::LeftTrigger;

// The n-th connected gamepad, counted in the browser's slot order.
bool NthConnected(int port, EmscriptenGamepadEvent& state) {
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
  const int slots = emscripten_get_num_gamepads();
  for (int slot = 0, seen = 0; slot < slots; ++slot) {
    if (emscripten_get_gamepad_status(slot, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
    if (seen++ == port) return true;
  }
  return false;
}

void ReadRaw(const EmscriptenGamepadEvent& state, VtJoystickReading& reading) {
  reading.axisCount = state.numAxes;
  for (int i = 0; i < std::min(state.numAxes, VtJoystickReading::MaxAxes); ++i) {
    reading.axes[i] = static_cast<float>(std::clamp(state.axis[i], -1.0, 1.0));
  }
  reading.buttonCount = state.numButtons;
  for (int i = 0; i < std::min(state.numButtons, VtJoystickReading::MaxButtons); ++i) {
    reading.buttons[i] = state.digitalButton[i] != 0;
  }
}

float Trigger(const EmscriptenGamepadEvent& state, int button) {
  const double pressed = button < state.numButtons ? std::clamp(state.analogButton[button], 0.0, 1.0) : 0.0;
  return static_cast<float>(pressed * 2 - 1);
}

void ReadStandard(const EmscriptenGamepadEvent& state, VtJoystickReading& reading) {
  if (std::strcmp(state.mapping, "standard") != 0 || state.numAxes < StickAxes) return;
  reading.gamepad = true;
  for (int i = 0; i < StickAxes; ++i) reading.padAxes[i] = reading.axes[i];
  reading.padAxes[vt_pad::LeftTrigger] = Trigger(state, StandardLeftTrigger);
  reading.padAxes[vt_pad::RightTrigger] = Trigger(state, StandardRightTrigger);
  for (int i = 0; i < VtJoystickReading::GamepadButtons; ++i) {
    const int button = StandardButtonOfPad[i];
    reading.padButtons[i] = button < state.numButtons && state.digitalButton[button] != 0;
  }
}

}  // namespace

bool VtWebJoystickSource::Read(int port, VtJoystickReading& reading) {
  reading = VtJoystickReading{};
  EmscriptenGamepadEvent state{};
  if (!NthConnected(port, state)) return false;
  ReadRaw(state, reading);
  ReadStandard(state, reading);
  return true;
}
