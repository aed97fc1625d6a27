#include "host/command_line.h"

#include <cstring>

namespace {

constexpr const char* ReplayOption = "--replay";

}  // namespace

VtCommandLine vt_cli_Parse(int argc, char** argv) {
  VtCommandLine line;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, ReplayOption) == 0) {
      if (i + 1 < argc) {
        line.replayFile = argv[++i];
      } else if (line.action != VtCommandLine::Action::Usage) {
        line.action = VtCommandLine::Action::Usage;
        line.wrong = arg;
      }
    } else if (std::strcmp(arg, "--fullscreen") == 0) {
      line.fullScreen = true;
    } else if (std::strcmp(arg, "--windowed") == 0) {
      line.fullScreen = false;
    } else if (std::strcmp(arg, "--help") == 0) {
      if (line.action != VtCommandLine::Action::Usage) line.action = VtCommandLine::Action::Help;
    } else if (std::strcmp(arg, "--version") == 0) {
      if (line.action == VtCommandLine::Action::Play) line.action = VtCommandLine::Action::Version;
    } else if (line.action != VtCommandLine::Action::Usage) {
      line.action = VtCommandLine::Action::Usage;
      line.wrong = arg;
    }
  }
  return line;
}

std::string vt_cli_UsageError(const VtCommandLine& line) {
  if (line.wrong == ReplayOption) return "brakkel: --replay needs the file to watch\n";
  return "brakkel: unknown option " + line.wrong + "\n";
}

std::string vt_cli_Help(const std::string& installedData) {
  return "Usage: brakkel [--fullscreen | --windowed] [--replay FILE]\n"
         "       brakkel --help | --version\n"
         "\n"
         "Brakkel: steer a bouncing ball up endless towers.\n"
         "\n"
         "Options:\n"
         "  --fullscreen   start in full screen at the desktop's size\n"
         "  --windowed     start in a 640 by 480 window (the default)\n"
         "  --replay FILE  watch a recorded game instead of playing; Escape or F4\n"
         "                 leaves, F11 switches full screen\n"
         "  --help         show this text and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Controls:\n"
         "  Left/Right or A/D   steer; Up/Down or W/S move in menus\n"
         "  Enter or Space      confirm\n"
         "  Escape              pause, back\n"
         "  mouse               drag to steer, click buttons\n"
         "  game pad            stick or d-pad, A confirms, Back or Start pauses\n"
         "  F11                 full screen or window\n"
         "  F4                  quit\n"
         "\n"
         "Files:\n"
         "  When the working folder holds data/, the game reads its files from\n"
         "  ./data and keeps its progress in ./.vantelstate (a portable game).\n"
         "  Otherwise it reads the installed data in\n"
         "  " + installedData + "\n"
         "  and keeps its progress in $XDG_DATA_HOME/brakkel/.vantelstate\n"
         "  (by default ~/.local/share/brakkel/.vantelstate).\n"
         "  Every finished game is recorded beside the progress, in\n"
         "  replays/last-mode<M>.brkr, and a new best of mode M also in\n"
         "  replays/best-mode<M>.brkr (./replays for a portable game,\n"
         "  $XDG_DATA_HOME/brakkel/replays when installed).\n";
}

std::string vt_cli_Version() { return std::string("brakkel ") + BRAKKEL_VERSION + "\n"; }
