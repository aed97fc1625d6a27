/*
 * Defines the host's two static instance pointers, initially null.
 */
#include "host/vt_game.h"

VtGame* VtGame::_game = nullptr;
VtLoopGame* VtLoopGame::_loopGame = nullptr;
