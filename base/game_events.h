// Host event kinds, the first argument of the host's and the input device's
// KeyEvent, MouseEvent, TouchEvent and MotionEvent.
#pragma once

class c_VtGameEvent {
 public:
  static constexpr int KeyDown = 1;
  static constexpr int KeyUp = 2;
  static constexpr int KeyChar = 3;
  static constexpr int MouseDown = 4;
  static constexpr int MouseUp = 5;
  static constexpr int MouseMove = 6;
  static constexpr int TouchDown = 7;
  static constexpr int TouchUp = 8;
  static constexpr int TouchMove = 9;
  static constexpr int MotionAccel = 10;
};
