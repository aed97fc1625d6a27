// Settings, score lists and badge flags kept in the host's saved state.

#include "game/core/my_app.h"

int c_MyApp::p_Save() { return 0; }
int c_MyApp::p_Load() { return 0; }
