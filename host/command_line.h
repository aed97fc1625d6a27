// The program's options: --help, --version, --fullscreen, --windowed and
// --replay FILE.
#pragma once

#include <string>

struct VtCommandLine {
  enum class Action { Play, Help, Version, Usage };
  Action action = Action::Play;
  bool fullScreen = false;
  // The recorded game to watch instead of playing (--replay FILE); empty to play.
  std::string replayFile;
  // The first argument that is not an option of the game, or an option
  // without its value (for Usage).
  std::string wrong;
};

// Reads the arguments after the program name. The last of --fullscreen and
// --windowed wins, and the last --replay; --help and --version win over
// playing; anything else, and --replay without a file, is wrong and asks for
// the usage.
VtCommandLine vt_cli_Parse(int argc, char** argv);

// The line that tells what was wrong with a command line asking for the usage.
std::string vt_cli_UsageError(const VtCommandLine& line);

// The --help text: options, the controls in brief, and where data and
// progress are kept, naming the installed data folder given.
std::string vt_cli_Help(const std::string& installedData);

// "brakkel <version>".
std::string vt_cli_Version();

// Exit statuses of a run that ends before the window opens.
constexpr int vt_cli_NoData = 1;
constexpr int vt_cli_WrongUsage = 2;
constexpr int vt_cli_UnwatchableReplay = 2;
