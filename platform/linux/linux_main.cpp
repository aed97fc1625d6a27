// The Linux desktop's start-up: the shared one, with xdg-open for web
// addresses and X's DISPLAY named when there is no display at all.
#include <cstdlib>
#include <string>

#include "platform/glfw/desktop_main.h"
#include "platform/linux/url_opener.h"

namespace {

// GLFW's own words unless there is no display to name at all.
std::string WindowSystemFailure(const std::string& glfwReason) {
  const char* display = std::getenv("DISPLAY");
  return display && display[0] ? glfwReason : "no display (DISPLAY is not set)";
}

}  // namespace

int VtVantelGame::Main(int argc, char** argv, VtWatchedReplay& replay, ReplayCheck check) {
  VtDesktopDesc desc;
  desc.openUrl = vt_linux_OpenUrl;
  desc.windowSystemFailure = WindowSystemFailure;
  return vt_desktop_Main(argc, argv, replay, check, desc);
}
