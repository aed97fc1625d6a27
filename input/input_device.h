// The input device: held keys and hit counts by key code, the typed
// character queue, mouse and touch positions, joystick states and the
// accelerometer. The host feeds it events between updates; the game reads it
// during its update through the vt_input_... functions.
//
// Key codes run from 0 to 511: 1-3 mouse buttons, 8-222 keyboard keys,
// 256 + 32 * joystick + button for joystick buttons, 384 + index for touch
// points (384 is also the left mouse button), 416 back, 432 close.
#pragma once

#include "base/vantel_types.h"
#include "input/key_codes.h"

// What the input device asks of the host that made it.
class VtInputHost {
 public:
  virtual ~VtInputHost() = default;
  // Fills one joystick's state (port 0 to 3); false when there is no such
  // joystick.
  virtual bool PollJoystick(int port, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                            Array<bool>& buttons) = 0;
  virtual void SetKeyboardEnabled(bool enabled) = 0;
};

// The sticks and buttons of one joystick, as the last poll left them.
class c_JoyState : public Object {
 public:
  static constexpr int ButtonCount = 32;

  c_JoyState* m_new() { return this; }

  Array<float> joyX{2};  // horizontal axis of stick 0 and stick 1, -1..1
  Array<float> joyY{2};  // vertical axis, positive when pushed up
  Array<float> joyZ{2};  // third axis of each stick
  Array<bool> buttons{ButtonCount};
};

class c_InputDevice : public Object {
 public:
  static constexpr int KeyCodeCount = 512;
  static constexpr int HitQueueLength = 33;
  static constexpr int CharQueueLength = 32;
  static constexpr int TouchCount = 32;
  static constexpr int JoystickCount = 4;
  static constexpr int MouseLeftCode = vt_keys::MouseLeft;
  static constexpr int TouchFirstCode = vt_keys::Touches;
  static constexpr int JoystickFirstCode = vt_keys::JoystickButtons;

  // The device polls its joysticks and switches the keyboard through the
  // host; without one it has no joysticks.
  explicit c_InputDevice(VtInputHost* host = nullptr);
  ~c_InputDevice() override;
  c_InputDevice(const c_InputDevice&) = delete;
  c_InputDevice& operator=(const c_InputDevice&) = delete;
  // The device is complete once constructed; kept for the framework's
  // creation idiom.
  c_InputDevice* m_new() { return this; }

  void p_KeyEvent(int event, int code);
  void p_MouseEvent(int event, int button, float x, float y);
  void p_TouchEvent(int event, int index, float x, float y);
  void p_MotionEvent(int event, int data, float x, float y, float z);
  void p_PutKeyHit(int code);
  void p_BeginUpdate();
  void p_EndUpdate();

  bool p_KeyDown(int code);
  int p_KeyHit(int code);
  int p_GetChar();
  float p_TouchX(int index);
  float p_TouchY(int index);
  float p_JoyX(int index, int unit);
  float p_JoyY(int index, int unit);
  bool p_SetKeyboardEnabled(bool enabled);

  Array<c_JoyState*> joyStates{JoystickCount};
  Array<bool> keyDown{KeyCodeCount};
  int keyHitPut = 0;
  Array<int> keyHitQueue{HitQueueLength};
  Array<int> keyHit{KeyCodeCount};
  int charGet = 0;
  int charPut = 0;
  Array<int> charQueue{CharQueueLength};
  float mouseX = 0;
  float mouseY = 0;
  Array<float> touchX{TouchCount};
  Array<float> touchY{TouchCount};
  float accelX = 0;
  float accelY = 0;
  float accelZ = 0;

 private:
  void PressKey(int code);
  void ReleaseKey(int code);
  void PutPointerPosition(int index, float x, float y);
  void ApplyJoystickButtons(int unit);
  void ReleaseJoystick(int unit);

  VtInputHost* host;
  // Whether each joystick answered the previous poll, so that one that goes
  // missing is released once instead of keeping its buttons held forever.
  Array<bool> joyPresent{JoystickCount};
};

// The one input device, set by the delegate when the game starts.
extern c_InputDevice* vt_input_device;

int vt_input_SetInputDevice(c_InputDevice* device);
bool vt_input_KeyDown(int code);
int vt_input_KeyHit(int code);
int vt_input_GetChar();
int vt_input_EnableKeyboard();
int vt_input_DisableKeyboard();
float vt_input_MouseX();
float vt_input_MouseY();
bool vt_input_MouseDown(int button);
int vt_input_MouseHit(int button);
bool vt_input_TouchDown(int index);
float vt_input_TouchX(int index);
float vt_input_TouchY(int index);
bool vt_input_JoyDown(int button, int unit);
int vt_input_JoyHit(int button, int unit);
float vt_input_JoyX(int index, int unit);
float vt_input_JoyY(int index, int unit);
float vt_input_AccelX();
float vt_input_AccelY();
