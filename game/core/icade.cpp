// iCade arcade cabinets: the cabinet types one letter when a control is
// pressed and another when it is released; those letters hold virtual keys.

#include "game/core/actions.h"
#include "game/core/my_app.h"
#include "input/input_device.h"

namespace {

constexpr int ICadeHeld = 2;

struct ICadeLetter {
  char press;
  char release;
  int virtualKey;
};

constexpr ICadeLetter ICadeLetters[] = {
    {'W', 'E', vt_actions::Up},          {'X', 'Z', vt_actions::Down},        {'A', 'Q', vt_actions::Left},
    {'D', 'C', vt_actions::Right},       {'Y', 'T', vt_actions::ButtonD},     {'U', 'F', vt_actions::ButtonE},
    {'I', 'M', vt_actions::ButtonF},     {'O', 'G', vt_actions::VirtualICadeBack1}, {'H', 'R', vt_actions::ButtonA},
    {'J', 'N', vt_actions::ButtonB},     {'K', 'P', vt_actions::ButtonC},     {'L', 'V', vt_actions::VirtualICadeBack2},
};

int UpperCase(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Applies one typed character: a press letter holds its virtual key, a
// release letter lets it go, anything else is ignored.
void ApplyLetter(int c, Array<int>& virtualKeys) {
  const int letter = UpperCase(c);
  for (const ICadeLetter& entry : ICadeLetters) {
    if (letter == entry.press) {
      virtualKeys[entry.virtualKey] = ICadeHeld;
      return;
    }
    if (letter == entry.release) {
      virtualKeys[entry.virtualKey] = 0;
      return;
    }
  }
}

}  // namespace

int c_MyApp::p_iCade(int onOff) {
  if (onOff == 1) {
    // Letters arrive as characters only while the host keyboard is enabled.
    vt_input_EnableKeyboard();
    vt_Brakkel_iCadeControls = 1;
    // Whatever was typed before the switch is not a cabinet letter.
    while (vt_input_GetChar() != 0) {
    }
    lastChar = 0;
  } else if (onOff == 0) {
    vt_input_DisableKeyboard();
    vt_Brakkel_iCadeControls = 0;
    for (int i = 0; i < vt_actions::VirtualHoldCount; ++i) virtualKeys[i] = 0;
  }
  return 0;
}

int c_MyApp::p_ReadICade() {
  if (vt_Brakkel_iCadeControls != 1) return 0;
  // The cabinet replaces tilt steering: its values stay at rest.
  tiltX = tiltY = tiltSmoothX = tiltSmoothY = 0;
  for (;;) {
    lastChar = vt_input_GetChar();
    if (lastChar == 0) break;
    if (lastChar > 0) ApplyLetter(lastChar, virtualKeys);
  }
  return 0;
}
