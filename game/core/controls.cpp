// Control actions from keys, joystick buttons and sticks and the virtual keys;
// the analogue steering value; the rectangle touch test.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "game/core/actions.h"
#include "game/core/ball.h"
#include "game/core/my_app.h"
#include "input/input_device.h"
#include "input/key_codes.h"

namespace {

using namespace vt_keys;

constexpr int NoKey = 0;
constexpr int NoButton = -1;
constexpr float StickPush = 0.4f;
constexpr float StickDeadZone = 0.2f;

enum class StickDirection { None, Up, Left, Right, Down };

// What holds one control action.
struct ControlBinding {
  int action;
  // Keys that count whether or not the iCade mode is on.
  int keys[3];
  // Keys left out while the iCade mode is on: the cabinet types letters, so
  // letter keys would fire whenever it sends one.
  int keysWithoutICade[2];
  // Buttons of the player's own joystick.
  int buttons[3];
  // Stick 0 direction that holds the action (mode 1, iCade off).
  StickDirection stick;
  // Virtual keys (on-screen and iCade holds, the back key) that hold it.
  int virtualKeys[3];
};

constexpr ControlBinding Bindings[] = {
    {vt_actions::Up, {Up}, {LetterW}, {9, NoButton, NoButton}, StickDirection::Up, {vt_actions::Up, -1, -1}},
    {vt_actions::Left, {Left}, {LetterA}, {8, NoButton, NoButton}, StickDirection::Left, {vt_actions::Left, -1, -1}},
    {vt_actions::Right, {Right}, {LetterD}, {10, NoButton, NoButton}, StickDirection::Right,
     {vt_actions::Right, -1, -1}},
    {vt_actions::Down, {Down}, {LetterS}, {11, NoButton, NoButton}, StickDirection::Down, {vt_actions::Down, -1, -1}},
    {vt_actions::ButtonA, {Space, Enter}, {LetterZ, LetterJ}, {0, NoButton, NoButton}, StickDirection::None,
     {vt_actions::ButtonA, -1, -1}},
    {vt_actions::ButtonB, {Control}, {LetterX, LetterK}, {1, NoButton, NoButton}, StickDirection::None,
     {vt_actions::ButtonB, -1, -1}},
    {vt_actions::ButtonC, {Shift}, {LetterC, LetterL}, {2, NoButton, NoButton}, StickDirection::None,
     {vt_actions::ButtonC, -1, -1}},
    {vt_actions::ButtonD, {}, {LetterV, LetterI}, {3, NoButton, NoButton}, StickDirection::None,
     {vt_actions::ButtonD, -1, -1}},
    {vt_actions::ButtonE, {}, {LetterB, LetterU}, {4, NoButton, NoButton}, StickDirection::None,
     {vt_actions::ButtonE, -1, -1}},
    {vt_actions::ButtonF, {}, {LetterN, LetterO}, {5, NoButton, NoButton}, StickDirection::None,
     {vt_actions::ButtonF, -1, -1}},
    {vt_actions::Back, {Escape, Delete, Backspace}, {Grave}, {6, 7, 14}, StickDirection::None,
     {vt_actions::VirtualICadeBack1, vt_actions::VirtualICadeBack2, vt_actions::VirtualBackKey}},
};

const ControlBinding* BindingOf(int action) {
  for (const ControlBinding& binding : Bindings) {
    if (binding.action == action) return &binding;
  }
  return nullptr;
}

template <size_t N>
bool AnyKeyDown(const int (&keys)[N]) {
  for (int key : keys) {
    if (key != NoKey && vt_input_KeyDown(key)) return true;
  }
  return false;
}

bool AnyButtonDown(const ControlBinding& binding, int joystick) {
  for (int button : binding.buttons) {
    if (button != NoButton && vt_input_JoyDown(button, joystick)) return true;
  }
  return false;
}

// Stick 0 of the joystick pushed past the threshold; y is positive upward.
bool StickPushed(StickDirection direction, int joystick) {
  const float x = vt_input_JoyX(0, joystick);
  const float y = vt_input_JoyY(0, joystick);
  switch (direction) {
    case StickDirection::Up: return y > StickPush;
    case StickDirection::Down: return y < -StickPush;
    case StickDirection::Left: return x < -StickPush;
    case StickDirection::Right: return x > StickPush;
    case StickDirection::None: return false;
  }
  return false;
}

bool AnyVirtualKeyHeld(const ControlBinding& binding, const Array<int>& virtualKeys) {
  for (int index : binding.virtualKeys) {
    if (index >= 0 && virtualKeys[index] != 0) return true;
  }
  return false;
}

}  // namespace

int c_MyApp::p_PlayKey(int action, int mode, int player) {
  if (player < -1) return 0;
  const ControlBinding* binding = BindingOf(action);
  if (binding == nullptr) return 0;
  const bool iCade = vt_Brakkel_iCadeControls == 1;
  // The Ouya's menu button is its only back control.
  if (action == vt_actions::Back && vt_Brakkel_isOuya == 1 && !iCade) {
    return virtualKeys[vt_actions::VirtualBackKey] != 0 ? 1 : 0;
  }

  if (AnyVirtualKeyHeld(*binding, virtualKeys)) return 1;
  if (AnyKeyDown(binding->keys)) return 1;
  if (!iCade && AnyKeyDown(binding->keysWithoutICade)) return 1;
  if (player >= 0 && player < vt_actions::Players) {
    if (AnyButtonDown(*binding, player)) return 1;
    if (mode == 1 && !iCade && StickPushed(binding->stick, player)) return 1;
  }
  return 0;
}

int c_MyApp::p_PlayKeyAll(int action, int mode) {
  int held = 0;
  for (int player = 0; player < vt_actions::Players; ++player) held += p_PlayKey(action, mode, player);
  return held;
}

bool c_MyApp::p_AnyControlHeld() {
  for (const ControlBinding& binding : Bindings) {
    if (p_PlayKeyAll(binding.action, 1) != 0) return true;
  }
  return false;
}

float c_MyApp::p_StickX(int stick, int player) {
  if (player < 0) return 0;
  return vt_input_JoyX(stick, player);
}

// Stick 0's vertical axis is turned to point downward like screen y; the
// other stick is passed through as the device reports it.
float c_MyApp::p_StickY(int stick, int player) {
  if (player < 0) return 0;
  const float y = vt_input_JoyY(stick, player);
  return stick == 0 ? -y : y;
}

int c_MyApp::p_AnalogueControl() {
  steer = 0;
  steerY = 0;

  // Pointer drag: horizontal motion over the last two updates, vertical
  // offset from an anchor that trails the pointer when it is far away.
  if (pointerDown == 0) {
    dragX = -1;
  } else if (dragX < 0) {
    dragX = mouseX;
    dragY = mouseY;
  } else {
    steer = static_cast<float>(mouseX - dragX) / 8;
    steerY = static_cast<float>(mouseY - dragY) / 8;
    if (std::fabs(steer) < 0.1f && std::fabs(steerY) < 0.1f) steer = steerY = 0;
    if (dragY < mouseY - 64) dragY += 4;
    if (dragY > mouseY + 64) dragY -= 4;
    dragX = oldMouseX;
    if (dragX < 0) {
      dragX = mouseX;
      dragY = mouseY;
    }
  }

  // The first joystick's main stick, outside its dead zone.
  const float stickX = p_StickX(0, 0);
  const float stickY = p_StickY(0, 0);
  if (std::fabs(stickX) > StickDeadZone || std::fabs(stickY) > StickDeadZone) {
    steer = stickX;
    steerY = -stickY;
  }

  // Keyboard ramps.
  const bool upHeld = p_PlayKey(vt_actions::Up, 0, 0) != 0;
  const bool downHeld = p_PlayKey(vt_actions::Down, 0, 0) != 0;
  const bool leftHeld = p_PlayKey(vt_actions::Left, 0, 0) != 0;
  const bool rightHeld = p_PlayKey(vt_actions::Right, 0, 0) != 0;
  if (vt_ball_StepRamp(rampY, upHeld, downHeld)) steerY = rampY;
  if (vt_ball_StepRamp(rampX, leftHeld, rightHeld)) steer = rampX;

  steer = std::clamp(steer, -1.0f, 1.0f);
  steerY = std::clamp(steerY, -1.0f, 1.0f);

  // Debug indicator: where the steering points.
  if (vt_Brakkel_DebugMode == 1 && (std::fabs(steer) > 0.05f || std::fabs(steerY) > 0.05f)) {
    const float centreX = vt_Brakkel_jscrw - 64;
    const float centreY = vt_Brakkel_jscrh - 64;
    p_SetCol(0, 180, 250);
    p_Alpha(0.5f);
    p_Oval(centreX, centreY, 12, 12);
    p_Oval(centreX + 52 * steer, centreY + 52 * steerY, 8, 8);
  }
  return 0;
}

int c_MyApp::p_Touch(float x, float y, float w, float h) {
  p_Rect(x, y, w, h);
  for (int i = 0; i < TouchCount; ++i) {
    if (touchDown[i] == 0) continue;
    if (x - 6 < touchX[i] && touchX[i] < x + w + 12 && y - 6 < touchY[i] && touchY[i] < y + h + 12) return 1;
  }
  return 0;
}
