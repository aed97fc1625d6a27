/*
 * Holds the globals that connect the game's application object, its host delegate and the host,
 * and starts the program. vt_std_main runs vtInit, which resets each framework global before the
 * game's own, and then vtMain, which creates the application. Its m_new hands a new delegate to
 * vt_app__game, so that pointer must already be set by vtInit.
 */
#include "host/app.h"

#include "audio/audio_device.h"
#include "graphics/graphics_context.h"
#include "graphics/image.h"
#include "base/errors.h"
#include "input/input_device.h"

c_App* vt_app__app = nullptr;
c_GameDelegate* vt_app__delegate = nullptr;
VtGame* vt_app__game = nullptr;
int vt_app__updateRate = 0;

// The program's arguments, recorded at start-up; the game takes no options.
int argc = 0;
char** argv = nullptr;

// A second call fails in vtError before any global is replaced.
c_App* c_App::m_new() {
  if (vt_app__app) vtError("App has already been created");
  vt_app__app = this;
  vt_app__delegate = (new c_GameDelegate)->m_new();
  vt_app__game->SetDelegate(vt_app__delegate);
  return this;
}

int c_App::p_OnCreate() { return 0; }
int c_App::p_OnSuspend() { return 0; }
int c_App::p_OnResume() { return 0; }
int c_App::p_OnUpdate() { return 0; }
int c_App::p_OnRender() { return 0; }
int c_App::p_OnLoading() { return 0; }
int c_App::p_OnClose() { return vt_app_EndApp(); }
int c_App::p_OnBack() { return vt_app_EndApp(); }

int vt_app_SetUpdateRate(int rate) {
  vt_app__updateRate = rate;
  vt_app__game->SetUpdateRate(rate);
  return 0;
}

int vt_app_Millisecs() { return vt_app__game->Millisecs(); }

String vt_app_LoadState() { return vt_app__game->LoadState(); }

int vt_app_SaveState(const String& state) { return vt_app__game->SaveState(state); }

int vt_app_EndApp() { vtError(String()); }

// The framework's globals in their fixed order, then the game's.
void vtInit() {
  vt_app__app = nullptr;
  vt_app__delegate = nullptr;
  // Taken from VtGame::_game, so the host must be registered before vtInit runs.
  vt_app__game = VtGame::_game;
  vt_graphics_device = nullptr;
  c_Image::m_DefaultFlags = 0;
  vt_audio_device = nullptr;
  vt_graphics_context = (new c_GraphicsContext)->m_new();
  vt_input_device = nullptr;
  vt_graphics_renderDevice = nullptr;
  vt_app__updateRate = 0;
  vtInitGame();
}

int vt_std_main(int argCount, char** argValues) {
  argc = argCount;
  argv = argValues;
  vtInstallFaultHandlers();
  vtIgnoreBrokenPipe();
  vtInit();
  vtMain();
  return 0;
}
