// The program's start-up, shared by every platform: the host object on the
// platform's window system, the globals and the application object
// (VtVantelGame::Start); and before it, for a program with a command line,
// the options, the replay to watch or check and the game's folders
// (VtVantelGame::Main).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "audio/device_opening.h"
#include "base/errors.h"
#include "base/game_folders.h"
#include "base/state_file.h"
#include "host/app.h"
#include "host/command_line.h"
#include "host/vt_game.h"

namespace {

// The name the program reads its folders under and writes its messages with.
constexpr const char* ProgramName = "brakkel";

// Help, the version and wrong usage end the program before anything opens.
void AnswerCommandLine(const VtCommandLine& options, const VtProgramTexts& texts, const std::string& installedData) {
  switch (options.action) {
    case VtCommandLine::Action::Play:
    case VtCommandLine::Action::Verify:
      return;
    case VtCommandLine::Action::Help:
      std::fputs(vt_cli_Help(texts, installedData).c_str(), stdout);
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
  if (!vt_folders_UseFound(ProgramName)) vtExitProcess(vt_cli_NoData);
}

// Without a window system the game cannot start: besides the line the
// program has always printed, one line on standard error says why, in the
// platform's words when it has some.
[[noreturn]] void NoWindowSystem(const VtPlatformDesc& platform, const std::string& reason) {
  const std::string told = platform.explainNoWindows ? platform.explainNoWindows(reason) : reason;
  vtPrint("glfwInit failed");
  std::fprintf(stderr, "%s: cannot start the window system: %s\n", ProgramName, told.c_str());
  vtExitProcess(vt_cli_Failed);
}

// A replay that cannot be watched ends the program before any window opens.
void OpenReplay(const std::string& path, VtWatchedReplay& replay) {
  const std::optional<std::string> reason = replay.Open(path);
  if (!reason) return;
  std::fprintf(stderr, "%s: %s\n", ProgramName, reason->c_str());
  vtExitProcess(vt_cli_UnwatchableReplay);
}

}  // namespace

VtVantelGame* VtVantelGame::Start(const VtPlatformDesc& platform, int argc, char** argv) {
  auto* game = new VtVantelGame(platform.windows);
  game->SetJoystickSource(platform.joysticks);
  game->SetUrlOpener(platform.openUrl);
  VtGame::_game = game;
  VtLoopGame::_loopGame = game;
  game->StartFullScreen(platform.fullScreen);
  if (platform.watch) game->Watch(platform.watch);
  try {
    vt_std_main(argc, argv);
  } catch (ThrowableObject* error) {
    platform.windows->Stop();
    game->Die(error);
  }
  return game->Delegate() ? game : nullptr;
}

int VtVantelGame::Main(int argc, char** argv, VtPlatformDesc platform, VtWatchedReplay& replay, ReplayCheck check) {
  const VtCommandLine options = vt_cli_Parse(argc, argv);
  AnswerCommandLine(options, platform.texts, vt_folders_DataCandidates(vt_folders_Executable())[0]);
  if (options.action == VtCommandLine::Action::Verify) vtExitProcess(check(options.verifyFile.c_str()));
  if (!options.replayFile.empty()) OpenReplay(options.replayFile, replay);
  ChooseFolders();
  // The audio device opens beside the window; the game's audio device takes it.
  vt_audio_BeginOpeningDevice();
  if (const std::optional<std::string> reason = platform.windows->Start()) NoWindowSystem(platform, *reason);
  platform.fullScreen = options.fullScreen;
  platform.watch = options.replayFile.empty() ? nullptr : &replay;
  if (VtVantelGame* game = Start(platform, argc, argv)) game->Run();
  platform.windows->Stop();
  // Ends as the game's own quit does, without running the libraries' exit
  // handlers (OpenAL Soft would report the device the game still holds).
  vtExitProcess(0);
}
