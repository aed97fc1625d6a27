// Why the window system could not start on Linux, as the player should read it.
#pragma once

#include <string>

// GLFW's own reason, unless there is no display to name at all.
std::string vt_linux_NoWindowsReason(const std::string& glfwReason);
