// The game program on Windows: the desktop start-up with the shell's "open"
// for web addresses, the game's way of watching a recorded game and of
// checking one, and its output on the console it was started from.
#include <cstdio>
#include <string>
#include <vector>

#include "game/frontend/replay_watch.h"
#include "game/sim/replay_check.h"
#include "platform/glfw/desktop_main.h"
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
  VtDesktopDesc desc;
  desc.openUrl = vt_windows_OpenUrl;
  static c_ReplayWatch replay;
  return vt_desktop_Main(static_cast<int>(arguments.size()), argv.data(), replay, CheckReplay, desc);
}
