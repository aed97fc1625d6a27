#include "input/input_device.h"

#include <cstdint>

#include "base/game_events.h"

c_InputDevice* vt_input_device = nullptr;

namespace {

bool IsKeyCode(int64_t code) { return code >= 0 && code < c_InputDevice::KeyCodeCount; }

// Queries accept codes 1 to 511; code 0 is "no key".
bool IsQueryCode(int64_t code) { return code >= 1 && code < c_InputDevice::KeyCodeCount; }

bool IsTouchIndex(int index) { return index >= 0 && index < c_InputDevice::TouchCount; }

// The partner of a code that is one input with another: the left mouse
// button and touch 0.
int TwinCode(int code) {
  if (code == c_InputDevice::MouseLeftCode) return c_InputDevice::TouchFirstCode;
  if (code == c_InputDevice::TouchFirstCode) return c_InputDevice::MouseLeftCode;
  return -1;
}

int64_t JoystickButtonCode(int button, int unit) {
  return c_InputDevice::JoystickFirstCode + int64_t{c_JoyState::ButtonCount} * unit + button;
}

// Held state and hit count of a code computed from a caller's button or
// index; wide arithmetic keeps huge arguments out of range instead of
// wrapping into it.
bool DownAt(int64_t code) { return IsQueryCode(code) && vt_input_device->keyDown[static_cast<int>(code)]; }

int HitAt(int64_t code) { return IsQueryCode(code) ? vt_input_device->keyHit[static_cast<int>(code)] : 0; }

}  // namespace

c_InputDevice::c_InputDevice(VtInputHost* host) : host(host) {
  for (c_JoyState*& state : joyStates) state = (new c_JoyState())->m_new();
}

c_InputDevice::~c_InputDevice() {
  for (c_JoyState* state : joyStates) delete state;
}

void c_InputDevice::p_PutKeyHit(int code) {
  if (keyHitPut == HitQueueLength || !IsKeyCode(code)) return;
  keyHit[code] += 1;
  keyHitQueue[keyHitPut++] = code;
}

void c_InputDevice::PressKey(int code) {
  if (keyDown[code]) return;  // auto-repeat of a held key is no new hit
  keyDown[code] = true;
  p_PutKeyHit(code);
  int twin = TwinCode(code);
  if (twin >= 0) {
    keyDown[twin] = true;
    p_PutKeyHit(twin);
  }
}

void c_InputDevice::ReleaseKey(int code) {
  if (!keyDown[code]) return;
  keyDown[code] = false;
  int twin = TwinCode(code);
  if (twin >= 0) keyDown[twin] = false;
}

// Only key codes are range-checked: characters include code points and the
// navigation characters (65536 plus the key code) far above 511.
void c_InputDevice::p_KeyEvent(int event, int code) {
  switch (event) {
    case c_VtGameEvent::KeyDown:
      if (IsKeyCode(code)) PressKey(code);
      break;
    case c_VtGameEvent::KeyUp:
      if (IsKeyCode(code)) ReleaseKey(code);
      break;
    case c_VtGameEvent::KeyChar:
      if (charPut < CharQueueLength) charQueue[charPut++] = code;
      break;
    default:
      break;
  }
}

// Pointer index 0 is both the mouse and the first touch point.
void c_InputDevice::PutPointerPosition(int index, float x, float y) {
  touchX[index] = x;
  touchY[index] = y;
  if (index == 0) {
    mouseX = x;
    mouseY = y;
  }
}

void c_InputDevice::p_MouseEvent(int event, int button, float x, float y) {
  switch (event) {
    case c_VtGameEvent::MouseDown:
      p_KeyEvent(c_VtGameEvent::KeyDown, MouseLeftCode + button);
      PutPointerPosition(0, x, y);
      break;
    case c_VtGameEvent::MouseUp:
      p_KeyEvent(c_VtGameEvent::KeyUp, MouseLeftCode + button);
      break;
    case c_VtGameEvent::MouseMove:
      PutPointerPosition(0, x, y);
      break;
    default:
      break;
  }
}

void c_InputDevice::p_TouchEvent(int event, int index, float x, float y) {
  if (!IsTouchIndex(index)) return;
  switch (event) {
    case c_VtGameEvent::TouchDown:
      p_KeyEvent(c_VtGameEvent::KeyDown, TouchFirstCode + index);
      PutPointerPosition(index, x, y);
      break;
    case c_VtGameEvent::TouchUp:
      p_KeyEvent(c_VtGameEvent::KeyUp, TouchFirstCode + index);
      break;
    case c_VtGameEvent::TouchMove:
      PutPointerPosition(index, x, y);
      break;
    default:
      break;
  }
}

void c_InputDevice::p_MotionEvent(int event, int data, float x, float y, float z) {
  if (event != c_VtGameEvent::MotionAccel) return;
  accelX = x;
  accelY = y;
  accelZ = z;
}

// Joystick buttons are sampled once per update and become key codes with
// the same held and hit rules as keys.
void c_InputDevice::ApplyJoystickButtons(int unit) {
  const Array<bool>& buttons = joyStates[unit]->buttons;
  for (int b = 0; b < c_JoyState::ButtonCount; ++b) {
    int code = static_cast<int>(JoystickButtonCode(b, unit));
    if (buttons[b]) {
      PressKey(code);
    } else {
      keyDown[code] = false;
    }
  }
}

// A joystick that stopped answering is centred and its buttons let go, so a
// pad unplugged while a button was held does not leave that button held.
void c_InputDevice::ReleaseJoystick(int unit) {
  c_JoyState* state = joyStates[unit];
  for (int i = 0; i < 2; ++i) state->joyX[i] = state->joyY[i] = state->joyZ[i] = 0;
  for (int b = 0; b < c_JoyState::ButtonCount; ++b) {
    state->buttons[b] = false;
    keyDown[static_cast<int>(JoystickButtonCode(b, unit))] = false;
  }
}

void c_InputDevice::p_BeginUpdate() {
  for (int unit = 0; unit < JoystickCount; ++unit) {
    c_JoyState* state = joyStates[unit];
    if (host == nullptr || !host->PollJoystick(unit, state->joyX, state->joyY, state->joyZ, state->buttons)) {
      // Joysticks after a missing one are not polled and keep their state.
      if (joyPresent[unit]) ReleaseJoystick(unit);
      joyPresent[unit] = false;
      return;
    }
    joyPresent[unit] = true;
    ApplyJoystickButtons(unit);
  }
}

void c_InputDevice::p_EndUpdate() {
  for (int i = 0; i < keyHitPut; ++i) keyHit[keyHitQueue[i]] = 0;
  keyHitPut = 0;
  charGet = 0;
  charPut = 0;
}

bool c_InputDevice::p_KeyDown(int code) { return IsQueryCode(code) && keyDown[code]; }

int c_InputDevice::p_KeyHit(int code) { return IsQueryCode(code) ? keyHit[code] : 0; }

int c_InputDevice::p_GetChar() {
  if (charGet == charPut) return 0;
  return charQueue[charGet++];
}

float c_InputDevice::p_TouchX(int index) { return IsTouchIndex(index) ? touchX[index] : 0; }

float c_InputDevice::p_TouchY(int index) { return IsTouchIndex(index) ? touchY[index] : 0; }

float c_InputDevice::p_JoyX(int index, int unit) {
  if (index < 0 || index > 1 || unit < 0 || unit >= JoystickCount) return 0;
  return joyStates[unit]->joyX[index];
}

float c_InputDevice::p_JoyY(int index, int unit) {
  if (index < 0 || index > 1 || unit < 0 || unit >= JoystickCount) return 0;
  return joyStates[unit]->joyY[index];
}

bool c_InputDevice::p_SetKeyboardEnabled(bool enabled) {
  if (host != nullptr) host->SetKeyboardEnabled(enabled);
  return true;
}

int vt_input_SetInputDevice(c_InputDevice* device) {
  vt_input_device = device;
  return 0;
}

bool vt_input_KeyDown(int code) { return vt_input_device->p_KeyDown(code); }

int vt_input_KeyHit(int code) { return vt_input_device->p_KeyHit(code); }

int vt_input_GetChar() { return vt_input_device->p_GetChar(); }

int vt_input_EnableKeyboard() {
  vt_input_device->p_SetKeyboardEnabled(true);
  return 1;
}

int vt_input_DisableKeyboard() {
  vt_input_device->p_SetKeyboardEnabled(false);
  return 1;
}

float vt_input_MouseX() { return vt_input_device->mouseX; }

float vt_input_MouseY() { return vt_input_device->mouseY; }

bool vt_input_MouseDown(int button) { return DownAt(int64_t{c_InputDevice::MouseLeftCode} + button); }

int vt_input_MouseHit(int button) { return HitAt(int64_t{c_InputDevice::MouseLeftCode} + button); }

bool vt_input_TouchDown(int index) { return DownAt(int64_t{c_InputDevice::TouchFirstCode} + index); }

float vt_input_TouchX(int index) { return vt_input_device->p_TouchX(index); }

float vt_input_TouchY(int index) { return vt_input_device->p_TouchY(index); }

bool vt_input_JoyDown(int button, int unit) { return DownAt(JoystickButtonCode(button, unit)); }

int vt_input_JoyHit(int button, int unit) { return HitAt(JoystickButtonCode(button, unit)); }

float vt_input_JoyX(int index, int unit) { return vt_input_device->p_JoyX(index, unit); }

float vt_input_JoyY(int index, int unit) { return vt_input_device->p_JoyY(index, unit); }

float vt_input_AccelX() { return vt_input_device->accelX; }

float vt_input_AccelY() { return vt_input_device->accelY; }
