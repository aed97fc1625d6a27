// The ball and the play rules, the in-game pause handling and the game-over panel.

#include "game/core/my_app.h"

int c_MyApp::p_Game() { return 0; }
int c_MyApp::p_InGame() { return 0; }
int c_MyApp::p_GameOver() { return 0; }
