// brakkel-sim: runs the game's own code headless (see game/sim/sim_command.h).

#include <cstdio>
#include <cstdlib>

#include "base/system.h"
#include "game/sim/sim_command.h"

int main(int argc, char** argv) {
  // The simulator's games are silent and its output is only its own lines:
  // OpenAL Soft's null output, unless the caller picked another.
  vt_system_SetEnvironmentDefault("ALSOFT_DRIVERS", "null");
  return vt_sim_Main(argc, argv, stdout, stderr);
}
