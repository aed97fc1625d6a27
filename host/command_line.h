// The program's options: --help, --version, --fullscreen and --windowed.
#pragma once

#include <string>

struct VtCommandLine {
  enum class Action { Play, Help, Version, Usage };
  Action action = Action::Play;
  bool fullScreen = false;
  // The first argument that is not an option of the game (for Usage).
  std::string wrong;
};

// Reads the arguments after the program name. The last of --fullscreen and
// --windowed wins; --help and --version win over playing; anything else is
// wrong and asks for the usage.
VtCommandLine vt_cli_Parse(int argc, char** argv);

// The --help text: options, the controls in brief, and where data and
// progress are kept, naming the installed data folder given.
std::string vt_cli_Help(const std::string& installedData);

// "brakkel <version>".
std::string vt_cli_Version();

// Exit statuses of a run that ends before the window opens.
constexpr int vt_cli_NoData = 1;
constexpr int vt_cli_WrongUsage = 2;
