// The program's options: -h/--help, --version, --fullscreen, --windowed,
// --replay FILE and --verify FILE, read as GNU programs read theirs.
#pragma once

#include <optional>
#include <string>

#include "host/platform_desc.h"

struct VtCommandLine {
  enum class Action { Play, Help, Version, Verify, Usage };
  // What was wrong with a command line asking for the usage.
  enum class Problem { None, UnknownOption, MissingValue, EmptyValue, UnwantedValue, Operand, Conflict };
  Action action = Action::Play;
  bool fullScreen = false;
  // The recorded game to watch instead of playing (--replay FILE); empty to play.
  std::string replayFile;
  // The recorded game to check without a window (--verify FILE).
  std::string verifyFile;
  // For Usage: the first argument that was wrong, and how.
  std::string wrong;
  Problem problem = Problem::None;
  // For Usage: what was wrong, in one line, as the player reads it.
  std::optional<std::string> reason;
};

// Reads the arguments after the program name. A value follows its option as
// the next argument or after '=' (--replay=FILE); "--" ends the options, and
// the game takes no other arguments. The last of --fullscreen and --windowed
// wins, and the last --replay or --verify; --help and --version win over
// playing and checking; the first wrong argument, --replay and --verify
// together, or an option without its value or with an empty one, asks for
// the usage.
VtCommandLine vt_cli_Parse(int argc, char** argv);

// The line that tells what was wrong with a command line asking for the
// usage: its reason, as the program's message.
std::string vt_cli_UsageError(const VtCommandLine& line);

// The line after it that points to --help.
std::string vt_cli_TryHelp();

// The --help text: the program's summary, the options, its controls, where
// data and progress are kept (naming the installed data folder given) and
// what else it keeps there, and the exit statuses.
std::string vt_cli_Help(const VtProgramTexts& texts, const std::string& installedData);

// "brakkel <version>".
std::string vt_cli_Version();

// Exit statuses of a run that ends before the window opens (--verify gives
// those of the replay check).
constexpr int vt_cli_NoData = 1;
constexpr int vt_cli_WrongUsage = 2;
constexpr int vt_cli_UnwatchableReplay = 2;
// A failed window-system start, a runtime error or an uncaught error object
// end the program with -1 (status 255).
constexpr int vt_cli_Failed = -1;
