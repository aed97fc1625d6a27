// Opening a web address on the desktop: the user's browser through xdg-open.
#pragma once

#include <string>

// Starts "xdg-open" with the address as its only argument, never through a
// shell, and does not wait for it.
void vt_linux_OpenUrl(const std::string& address);
