#include "host/vt_game.h"

VtGame* VtGame::_game = nullptr;
VtGlfwGame* VtGlfwGame::_glfwGame = nullptr;
