// The game program on Windows: GLFW's window system and joysticks, the
// shell's "open" for web addresses, the game's words for --help, the game's
// way of watching a recorded game and of checking one, and its output on
// the console it was started from.
#include <cstdio>
#include <string>
#include <vector>

#include "game/frontend/program_texts.h"
#include "game/frontend/replay_watch.h"
#include "game/sim/replay_check.h"
#include "host/vt_game.h"
#include "platform/glfw/glfw_joystick_source.h"
#include "platform/glfw/glfw_window_system.h"
#include "platform/windows/console.h"
#include "platform/windows/url_opener.h"

namespace {

int CheckReplay(const char* path) { return vt_sim_CheckReplay("brakkel", path, stdout, stderr); }

}  // namespace

int main() {
  vt_windows_UseParentConsole();
  static std::vector<std::string> arguments = vt_windows_Arguments();
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  static VtGlfwWindowSystem windows;
  static VtGlfwJoystickSource joysticks;
  static c_ReplayWatch replay;
  const VtPlatformDesc platform{
      .windows = &windows, .joysticks = &joysticks, .openUrl = vt_windows_OpenUrl, .texts = vt_game_ProgramTexts};
  return VtVantelGame::Main(static_cast<int>(arguments.size()), argv.data(), platform, replay, CheckReplay);
}
