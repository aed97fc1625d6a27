// The main menu with its carousel and score lists, and the rank text.

#include "game/core/my_app.h"

int c_MyApp::p_Menu() { return 0; }

const String& c_MyApp::p_MyNth() {
  static const String none;
  return none;
}
