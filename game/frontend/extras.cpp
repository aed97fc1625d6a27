// Screens reached only in configurations this system never uses: the Ouya quit confirmation and the badge displays.

#include "game/core/my_app.h"

int c_MyApp::p_OuyaQuit() { return 0; }
int c_MyApp::p_BadgesBox() { return 0; }
int c_MyApp::p_ShowBadges() { return 0; }
