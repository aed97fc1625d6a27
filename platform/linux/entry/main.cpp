// The game on the Linux desktop: GLFW's window system and joysticks,
// xdg-open for web addresses, the game's words for --help, and the game's
// way of watching a recorded game and of checking one.
#include <cstdio>

#include "game/frontend/program_texts.h"
#include "game/frontend/replay_watch.h"
#include "game/sim/replay_check.h"
#include "host/vt_game.h"
#include "platform/glfw/glfw_joystick_source.h"
#include "platform/glfw/glfw_window_system.h"
#include "platform/linux/display_reason.h"
#include "platform/linux/url_opener.h"

namespace {

int CheckReplay(const char* path) { return vt_sim_CheckReplay("brakkel", path, stdout, stderr); }

}  // namespace

int main(int argc, char** argv) {
  static VtGlfwWindowSystem windows;
  static VtGlfwJoystickSource joysticks;
  static c_ReplayWatch replay;
  const VtPlatformDesc platform{.windows = &windows,
                                .joysticks = &joysticks,
                                .openUrl = vt_linux_OpenUrl,
                                .explainNoWindows = vt_linux_NoWindowsReason,
                                .texts = vt_game_ProgramTexts};
  return VtVantelGame::Main(argc, argv, platform, replay, CheckReplay);
}
