// What a platform hands the shared start-up (VtVantelGame::Start and Main):
// its window system, its joysticks, its opener of web addresses and the
// program's own words. The platform's entry fills one and then runs the
// loop its own way: the desktop calls Run; a browser calls StartRun once
// and RunFrame once per frame.
#pragma once

#include <string>

class VtJoystickSource;
class VtWatchedReplay;
class VtWindowSystem;

// Opens a web address in the player's browser without waiting for it.
using VtUrlOpener = void (*)(const std::string& address);

// The game's words in --help; the host writes the options, the folders and
// the exit statuses around them. Each text is whole lines, each ending in a
// line end.
struct VtProgramTexts {
  // What the program is, in one line.
  const char* summary = "";
  // The lines under "Controls:".
  const char* controls = "";
  // The lines under "Files:" after the data and progress folders: what
  // else the game keeps beside its progress. Folders are written with "{/}"
  // between their names and "{user}" for the installed game's user folder,
  // which the help gives as the platform writes them.
  const char* keptFiles = "";
};

struct VtPlatformDesc {
  // The window system, not yet started (required).
  VtWindowSystem* windows = nullptr;
  // Where the pads are read; none means there are none.
  VtJoystickSource* joysticks = nullptr;
  // What OpenUrl opens addresses with; none means they are not opened.
  VtUrlOpener openUrl = nullptr;
  // The window system's start failed with this reason: the reason as the
  // player should read it (none: the reason as given).
  std::string (*explainNoWindows)(const std::string& reason) = nullptr;
  VtProgramTexts texts;
  // The first window is full screen (--fullscreen).
  bool fullScreen = false;
  // A replay already opened, watched instead of playing; none to play.
  VtWatchedReplay* watch = nullptr;
};
