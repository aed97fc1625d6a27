// The game program: the host's start-up with the game's way of watching a
// recorded game and of checking one.
#include <cstdio>

#include "game/frontend/replay_watch.h"
#include "game/sim/replay_check.h"
#include "host/vt_game.h"

namespace {

int CheckReplay(const char* path) { return vt_sim_CheckReplay("brakkel", path, stdout, stderr); }

}  // namespace

int main(int argc, char** argv) {
  static c_ReplayWatch replay;
  return VtVantelGame::Main(argc, argv, replay, CheckReplay);
}
