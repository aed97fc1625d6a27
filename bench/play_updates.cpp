// The cost of one play update, built for any machine the game runs on (the
// desktop, WebAssembly under node) so that the builds can be set side by
// side: the steering bot plays a game headless for N updates, without
// drawing, and the program prints the time per update and where the game
// ended. Same code, same input: the score and level must agree.
//
//   play_updates [N]   (run where ./data is the game's data)
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/core/my_app.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/headless_game.h"
#include "game/sim/sim_command.h"
#include "base/game_folders.h"

namespace {

constexpr int Mode = 2;
constexpr int DefaultUpdates = 20000;

}  // namespace

int main(int argc, char** argv) {
  const int updates = argc > 1 ? std::atoi(argv[1]) : DefaultUpdates;
  if (updates <= 0 || !vt_folders_UseFound("brakkel")) {
    std::fprintf(stderr, "usage: play_updates [N>0], where ./data is the game's data\n");
    return 2;
  }
  c_HeadlessGame game(vt_window_Width, vt_window_Height);
  game.FinishLoading();
  c_MyApp& app = game.App();
  vt_sim_PickGameMode(app, Mode);
  game.Update(0);
  c_BotAtKeyboard bot(game.Host());
  const auto start = std::chrono::steady_clock::now();
  int done = 0;
  for (; done < updates && app.screen == c_MyApp::ScreenPlay; ++done) {
    bot.p_Steer(app);
    game.Update();
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  std::printf("updates=%d ns_per_update=%.0f score=%d level=%d\n", done, took.count() / done, app.score, app.level);
  return 0;
}
