// The game is a GUI program (no console window opens beside it), yet what it
// prints reaches the terminal it was started from: --help, --version,
// --verify and the error lines.
#pragma once

#include <string>
#include <vector>

// Keeps standard output and error where they were redirected to; otherwise
// attaches to the console of the program that started this one, when it has
// one, and prints there.
void vt_windows_UseParentConsole();

// The command line's arguments in UTF-8, the program's name first, whatever
// the system's code page.
std::vector<std::string> vt_windows_Arguments();
