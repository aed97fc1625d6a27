// The desktop program's start-up on GLFW, configured by what differs
// between the desktop platforms; each platform's entry fills the
// description.
#pragma once

#include <string>

#include "host/vt_game.h"

struct VtDesktopDesc {
  // Opens a web address in the user's browser, without waiting for it.
  void (*openUrl)(const std::string& address) = nullptr;
  // What the line on standard error says when the window system cannot
  // start, given GLFW's own reason; GLFW's reason as it is when none.
  std::string (*windowSystemFailure)(const std::string& glfwReason) = nullptr;
};

// Plays, watches the replay the command line names through the given
// game-side replay, or checks one with the game-side check; never returns.
int vt_desktop_Main(int argc, char** argv, VtWatchedReplay& replay, VtVantelGame::ReplayCheck check,
                    const VtDesktopDesc& desc);
