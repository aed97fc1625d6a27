// The input device: held keys, hits, characters, mouse, touch, joysticks.
// (Skeleton: the members the host's delegate uses; the input work fills in the rest.)
#pragma once

#include "host/vantel_types.h"

class c_InputDevice : public Object {
 public:
  c_InputDevice* m_new();
  void p_KeyEvent(int event, int code);
  void p_MouseEvent(int event, int button, float x, float y);
  void p_TouchEvent(int event, int index, float x, float y);
  void p_MotionEvent(int event, int data, float x, float y, float z);
  void p_BeginUpdate();
  void p_EndUpdate();
};

int vt_input_SetInputDevice(c_InputDevice* device);
