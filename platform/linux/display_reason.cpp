/*
 * Passes GLFW's reason through unless DISPLAY is unset or empty, which it names instead.
 */
#include "platform/linux/display_reason.h"

#include <cstdlib>

std::string vt_linux_NoWindowsReason(const std::string& glfwReason) {
  const char* display = std::getenv("DISPLAY");
  return display && display[0] ? glfwReason : "no display (DISPLAY is not set)";
}
