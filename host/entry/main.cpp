// The game program: the host's start-up with the game's way of watching a
// recorded game.
#include "game/frontend/replay_watch.h"
#include "host/vt_game.h"

int main(int argc, char** argv) {
  static c_ReplayWatch replay;
  return VtVantelGame::Main(argc, argv, replay);
}
