// brakkel-sim: runs the game's own code headless (see game/sim/sim_command.h).

#include <cstdio>

#include "game/sim/sim_command.h"

int main(int argc, char** argv) { return vt_sim_Main(argc, argv, stdout, stderr); }
