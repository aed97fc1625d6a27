/*
 * Translates GLFW 3 key identifiers, key and button actions and mouse buttons into the game's
 * codes, used by the window system's event callbacks and by its key polling. Each function is a
 * plain mapping with no shared state, and any input it does not know becomes 0, VtKeyAction::Other
 * or vt_window_MouseOther instead of failing.
 */
#include "platform/glfw/glfw_keys.h"

#include <GLFW/glfw3.h>

#include "input/key_codes.h"

// The range checks rely on GLFW numbering each run (digits, letters, F1 to F12, keypad digits)
// consecutively, and on the game's codes from F1 and from Keypad0 running in the same order.
int TransKey(int glfwKey) {
  // Digits, letters and space carry their character code in both schemes.
  if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) return glfwKey;
  if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) return glfwKey;
  // Offset from the start of the run; for example GLFW_KEY_F3 is two past GLFW_KEY_F1 and gives
  // vt_keys::F1 + 2.
  if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) return vt_keys::F1 + (glfwKey - GLFW_KEY_F1);
  // GLFW_KEY_KP_7 gives vt_keys::Keypad0 + 7, distinct from the top-row 7, which keeps its
  // character code.
  if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9) return vt_keys::Keypad0 + (glfwKey - GLFW_KEY_KP_0);
  switch (glfwKey) {
    case GLFW_KEY_SPACE: return vt_keys::Space;
    case GLFW_KEY_APOSTROPHE: return vt_keys::Apostrophe;
    case GLFW_KEY_COMMA: return vt_keys::Comma;
    case GLFW_KEY_MINUS: return vt_keys::Minus;
    case GLFW_KEY_PERIOD: return vt_keys::Period;
    case GLFW_KEY_SLASH: return vt_keys::Slash;
    case GLFW_KEY_SEMICOLON: return vt_keys::Semicolon;
    case GLFW_KEY_EQUAL: return vt_keys::Equal;
    case GLFW_KEY_LEFT_BRACKET: return vt_keys::LeftBracket;
    case GLFW_KEY_BACKSLASH: return vt_keys::Backslash;
    case GLFW_KEY_RIGHT_BRACKET: return vt_keys::RightBracket;
    case GLFW_KEY_GRAVE_ACCENT: return vt_keys::Grave;
    case GLFW_KEY_ESCAPE: return vt_keys::Escape;
    case GLFW_KEY_UP: return vt_keys::Up;
    case GLFW_KEY_DOWN: return vt_keys::Down;
    case GLFW_KEY_LEFT: return vt_keys::Left;
    case GLFW_KEY_RIGHT: return vt_keys::Right;
    // Left and right share one code, so a lookup back from that code has to check both GLFW keys,
    // as KeyPressed does by scanning every GLFW key.
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT: return vt_keys::Shift;
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL: return vt_keys::Control;
    case GLFW_KEY_TAB: return vt_keys::Tab;
    case GLFW_KEY_ENTER: return vt_keys::Enter;
    case GLFW_KEY_BACKSPACE: return vt_keys::Backspace;
    case GLFW_KEY_INSERT: return vt_keys::Insert;
    case GLFW_KEY_DELETE: return vt_keys::Delete;
    case GLFW_KEY_PAGE_UP: return vt_keys::PageUp;
    case GLFW_KEY_PAGE_DOWN: return vt_keys::PageDown;
    case GLFW_KEY_HOME: return vt_keys::Home;
    case GLFW_KEY_END: return vt_keys::End;
    case GLFW_KEY_KP_DIVIDE: return vt_keys::KeypadDivide;
    case GLFW_KEY_KP_MULTIPLY: return vt_keys::KeypadMultiply;
    case GLFW_KEY_KP_SUBTRACT: return vt_keys::KeypadSubtract;
    case GLFW_KEY_KP_ADD: return vt_keys::KeypadAdd;
    case GLFW_KEY_KP_DECIMAL: return vt_keys::KeypadDecimal;
    default: return 0;  // Alt, system and lock keys, Pause, keypad Enter and =, F13 and above
  }
}

VtKeyAction vt_glfw_KeyAction(int glfwAction) {
  switch (glfwAction) {
    case GLFW_RELEASE: return VtKeyAction::Release;
    case GLFW_PRESS: return VtKeyAction::Press;
    case GLFW_REPEAT: return VtKeyAction::Repeat;
    default: return VtKeyAction::Other;
  }
}

// Every button past the first three maps to vt_window_MouseOther, so the game cannot tell those
// buttons apart.
int vt_glfw_MouseButton(int glfwButton) {
  switch (glfwButton) {
    case GLFW_MOUSE_BUTTON_LEFT: return vt_window_MouseLeft;
    case GLFW_MOUSE_BUTTON_RIGHT: return vt_window_MouseRight;
    case GLFW_MOUSE_BUTTON_MIDDLE: return vt_window_MouseMiddle;
    default: return vt_window_MouseOther;
  }
}
