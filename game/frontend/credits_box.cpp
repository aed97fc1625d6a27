// The credits box: a test card with the credit lines rolling over it.

#include "game/core/my_app.h"

int c_MyApp::p_CreditBox() { return 0; }
