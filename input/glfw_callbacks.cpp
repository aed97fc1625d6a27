#include "input/glfw_callbacks.h"

#include <GLFW/glfw3.h>

#include "host/vt_game.h"
#include "input/key_translation.h"

namespace {

// The windowing layer this game was designed for reported whole window
// pixels; keep that, truncating toward zero.
float WholePixels(double coordinate) { return static_cast<float>(static_cast<int>(coordinate)); }

}  // namespace

void vtGlfwOnKey(VtGame* host, int glfwKey, int action) {
  int code = TransKey(glfwKey);
  if (code == 0) return;
  if (action == GLFW_RELEASE) {
    host->KeyEvent(c_VtGameEvent::KeyUp, code);
    return;
  }
  // Auto-repeat arrives as its own action; it is one more press, which the
  // input device ignores while the key is held but whose character repeats.
  if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
  host->KeyEvent(c_VtGameEvent::KeyDown, code);
  int character = KeyToChar(code);
  if (character != 0) host->KeyEvent(c_VtGameEvent::KeyChar, character);
}

void vtGlfwOnChar(VtGame* host, unsigned codepoint) {
  host->KeyEvent(c_VtGameEvent::KeyChar, static_cast<int>(codepoint));
}

void vtGlfwOnMouseButton(VtGame* host, int button, int action, double x, double y) {
  if (button < 0 || button > 2) return;  // only left, right and middle
  if (action == GLFW_PRESS) {
    host->MouseEvent(c_VtGameEvent::MouseDown, button, WholePixels(x), WholePixels(y));
  } else if (action == GLFW_RELEASE) {
    host->MouseEvent(c_VtGameEvent::MouseUp, button, WholePixels(x), WholePixels(y));
  }
}

void vtGlfwOnMousePos(VtGame* host, double x, double y) {
  host->MouseEvent(c_VtGameEvent::MouseMove, -1, WholePixels(x), WholePixels(y));
}
