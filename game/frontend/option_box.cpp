// The option box: sound mode, iCade mode, display mode and credits.

#include "game/core/my_app.h"

int c_MyApp::p_OptionBox() { return 0; }
