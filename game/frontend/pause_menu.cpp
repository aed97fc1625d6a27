// The pause menu over play: resume, quit and options.

#include "game/core/my_app.h"

int c_MyApp::p_PauseMenu() { return 0; }
