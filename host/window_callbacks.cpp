#include "host/window_callbacks.h"

#include "host/vt_game.h"
#include "input/key_translation.h"

namespace {

// The windowing layer this game was designed for reported whole window
// pixels; keep that, truncating toward zero.
float WholePixels(double coordinate) { return static_cast<float>(static_cast<int>(coordinate)); }

}  // namespace

void vt_window_OnKey(VtGame* host, int code, VtKeyAction action) {
  if (code == 0) return;
  if (action == VtKeyAction::Release) {
    host->KeyEvent(c_VtGameEvent::KeyUp, code);
    return;
  }
  // Auto-repeat arrives as its own action; it is one more press, which the
  // input device ignores while the key is held but whose character repeats.
  if (action != VtKeyAction::Press && action != VtKeyAction::Repeat) return;
  host->KeyEvent(c_VtGameEvent::KeyDown, code);
  int character = KeyToChar(code);
  if (character != 0) host->KeyEvent(c_VtGameEvent::KeyChar, character);
}

void vt_window_OnChar(VtGame* host, unsigned codepoint) {
  host->KeyEvent(c_VtGameEvent::KeyChar, static_cast<int>(codepoint));
}

void vt_window_OnMouseButton(VtGame* host, int button, VtKeyAction action, double x, double y) {
  if (button < vt_window_MouseLeft || button > vt_window_MouseMiddle) return;  // only left, right and middle
  if (action == VtKeyAction::Press) {
    host->MouseEvent(c_VtGameEvent::MouseDown, button, WholePixels(x), WholePixels(y));
  } else if (action == VtKeyAction::Release) {
    host->MouseEvent(c_VtGameEvent::MouseUp, button, WholePixels(x), WholePixels(y));
  }
}

void vt_window_OnMousePos(VtGame* host, double x, double y) {
  host->MouseEvent(c_VtGameEvent::MouseMove, -1, WholePixels(x), WholePixels(y));
}
