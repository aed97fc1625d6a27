// The brakkel-sim command: towers printed as numbers, and whole games played
// headless by the steering bot.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/sim/replay_check.h"

class c_MyApp;

// Builds the tower of a mode and level into app, and with tidy runs the row
// tidy pass over every row as play would.
void vt_sim_BuildTower(c_MyApp& app, int mode, int level, int clock, bool tidy);

// Writes the tower in app as 5121 lines of 16 cell values.
void vt_sim_PrintTower(const c_MyApp& app, FILE* out);

class c_HeadlessGame;

// What the main menu does when the player picks a game mode (its sound
// aside): the next update sets up the game.
void vt_sim_PickGameMode(c_MyApp& app, int mode);

// Starts a game of the mode in a headless game that has finished loading, as
// the main menu does when the player picks the mode, with the game clock
// reading `clock` milliseconds. After it the first play update is due.
void vt_sim_StartGame(c_HeadlessGame& game, int mode, int clock);

struct VtPlayResult {
  int level = 0;
  int score = 0;
  int best = 0;   // the best row reached on the last tower
  int dead = 0;
  int updates = 0;  // play updates run
};

// Starts a game of the mode in a headless 640 by 480 window, the game clock
// reading `clock` milliseconds when it starts, and lets the steering bot play
// it for at most `updates` updates, or until the game is over and play has
// handed back to the menu. With replay, the game's replay file is left there.
VtPlayResult vt_sim_Play(int mode, int updates, int clock, std::string* replay = nullptr);

// The whole command line; returns the exit status (2 for bad options).
int vt_sim_Main(int argc, const char* const* argv, FILE* out, FILE* err);
