// The desktop program's start-up, shared by the platforms on GLFW: the
// command line, the replay to watch or check and the game's folders, then
// GLFW, the host object, the globals, the application object and the main
// loop.
#include "platform/glfw/desktop_main.h"

#include <cstdio>
#include <cstdlib>

#include "audio/device_opening.h"
#include "host/app.h"
#include "host/command_line.h"
#include "base/errors.h"
#include "base/game_folders.h"
#include "platform/glfw/glfw_joystick_source.h"
#include "platform/glfw/glfw_window_system.h"
#include "base/state_file.h"

namespace {

// Help, the version and wrong usage end the program before anything opens.
void AnswerCommandLine(const VtCommandLine& options, const std::string& installedData) {
  switch (options.action) {
    case VtCommandLine::Action::Play:
    case VtCommandLine::Action::Verify:
      return;
    case VtCommandLine::Action::Help:
      std::fputs(vt_cli_Help(installedData).c_str(), stdout);
      vtExitProcess(0);
    case VtCommandLine::Action::Version:
      std::fputs(vt_cli_Version().c_str(), stdout);
      vtExitProcess(0);
    case VtCommandLine::Action::Usage:
      std::fprintf(stderr, "%s%s", vt_cli_UsageError(options).c_str(), vt_cli_TryHelp().c_str());
      vtExitProcess(vt_cli_WrongUsage);
  }
}

// The data folder and the state file; without data the game does not start.
void ChooseFolders() {
  if (!vt_folders_UseFound("brakkel")) vtExitProcess(vt_cli_NoData);
}

// Without a window system the game cannot start: besides the line the
// program has always printed, one line on standard error says why, in the
// platform's words.
[[noreturn]] void NoWindowSystem(const VtDesktopDesc& desc, const std::string& glfwReason) {
  const std::string reason = desc.windowSystemFailure ? desc.windowSystemFailure(glfwReason) : glfwReason;
  vtPrint("glfwInit failed");
  std::fprintf(stderr, "brakkel: cannot start the window system: %s\n", reason.c_str());
  vtExitProcess(vt_cli_Failed);
}

// A replay that cannot be watched ends the program before any window opens.
void OpenReplay(const std::string& path, VtWatchedReplay& replay) {
  const std::string reason = replay.Open(path);
  if (reason.empty()) return;
  std::fprintf(stderr, "brakkel: %s\n", reason.c_str());
  vtExitProcess(vt_cli_UnwatchableReplay);
}

}  // namespace

int vt_desktop_Main(int argc, char** argv, VtWatchedReplay& replay, VtVantelGame::ReplayCheck check,
                    const VtDesktopDesc& desc) {
  const VtCommandLine options = vt_cli_Parse(argc, argv);
  AnswerCommandLine(options, vt_folders_DataCandidates(vt_folders_Executable())[0]);
  if (options.action == VtCommandLine::Action::Verify) vtExitProcess(check(options.verifyFile.c_str()));
  if (!options.replayFile.empty()) OpenReplay(options.replayFile, replay);
  ChooseFolders();
  // The audio device opens beside the window; the game's audio device takes it.
  vt_audio_BeginOpeningDevice();
  static VtGlfwWindowSystem windows;
  if (!windows.Init()) NoWindowSystem(desc, windows.InitError());
  VtVantelGame* game = new VtVantelGame(&windows);
  static VtGlfwJoystickSource joysticks;
  game->SetJoystickSource(&joysticks);
  game->SetUrlOpener(desc.openUrl);
  VtGame::_game = game;
  VtLoopGame::_loopGame = game;
  game->StartFullScreen(options.fullScreen);
  if (!options.replayFile.empty()) game->Watch(&replay);
  try {
    vt_std_main(argc, argv);
  } catch (ThrowableObject* error) {
    windows.Terminate();
    game->Die(error);
  }
  if (game->Delegate()) game->Run();
  windows.Terminate();
  // Ends as the game's own quit does, without running the libraries' exit
  // handlers (OpenAL Soft would report the device the game still holds).
  vtExitProcess(0);
}
