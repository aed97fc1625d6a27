// Opening a web address on Windows: the shell's "open" of the address.
#pragma once

#include <string>

// Hands an http or https address to the shell, which opens it in the
// user's browser; anything else is not opened (the shell would run a
// program named so). Does not wait for the browser.
void vt_windows_OpenUrl(const std::string& address);
