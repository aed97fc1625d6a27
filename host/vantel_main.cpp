// The program's start-up: GLFW, the host object, the globals, the
// application object, then the main loop.
#include "audio/device_opening.h"
#include "host/app.h"
#include "host/errors.h"
#include "host/glfw_window_system.h"

int VtVantelGame::Main(int argc, char** argv) {
  // The audio device opens beside the window; the game's audio device takes it.
  vt_audio_BeginOpeningDevice();
  static VtGlfwWindowSystem windows;
  if (!windows.Init()) {
    vtPrint("glfwInit failed");
    vtExitProcess(-1);
  }
  VtVantelGame* game = new VtVantelGame(&windows);
  VtGame::_game = game;
  VtGlfwGame::_glfwGame = game;
  try {
    vt_std_main(argc, argv);
  } catch (ThrowableObject* error) {
    windows.Terminate();
    game->Die(error);
  }
  if (game->Delegate()) game->Run();
  windows.Terminate();
  return 0;
}
