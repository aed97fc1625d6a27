// The application base class, the framework's host delegate and the module
// functions through which the game talks to the host; the program's start-up.
#pragma once

#include "host/vt_game.h"

class gxtkGraphics;
class gxtkAudio;
class c_InputDevice;

// Base of the game's application object. Creating one (m_new) registers it and
// hands a new c_GameDelegate to the host; only one may ever be created.
class c_App : public Object {
 public:
  c_App* m_new();
  virtual int p_OnCreate();
  virtual int p_OnSuspend();
  virtual int p_OnResume();
  virtual int p_OnUpdate();
  virtual int p_OnRender();
  int p_OnLoading();
  // Both end the program (exit status 0).
  int p_OnClose();
  int p_OnBack();
};

// Creates the graphics, audio and input devices when the game starts and
// brackets every update and render with the devices' begin and end steps.
class c_GameDelegate : public VtGameDelegate {
 public:
  gxtkGraphics* graphics = nullptr;
  gxtkAudio* audio = nullptr;
  c_InputDevice* input = nullptr;

  c_GameDelegate* m_new();
  void StartGame() override;
  void SuspendGame() override;
  void ResumeGame() override;
  void UpdateGame() override;
  void RenderGame() override;
  void KeyEvent(int event, int data) override;
  void MouseEvent(int event, int data, float x, float y) override;
  void TouchEvent(int event, int data, float x, float y) override;
  void MotionEvent(int event, int data, float x, float y, float z) override;
  void DiscardGraphics() override;

  // StartGame with a given graphics device in place of the window's: the
  // device is installed, the audio and input devices are made, and the game
  // is created.
  void p_StartGameWith(gxtkGraphics* device);
};

extern c_App* vt_app__app;
extern c_GameDelegate* vt_app__delegate;
extern VtGame* vt_app__game;
extern int vt_app__updateRate;

int vt_app_SetUpdateRate(int rate);
int vt_app_Millisecs();
String vt_app_LoadState();
// 0 when saved, -1 when the state file cannot be opened, -2 when it was cut short.
int vt_app_SaveState(const String& state);
// Ends the process at once with exit status 0.
int vt_app_EndApp();

// Start values of every framework global, then of the game module's.
void vtInit();
// Defined by the game module: the start values of its own globals.
void vtInitGame();
// Defined by the game module: creates the application object.
int vtMain();
// Records the arguments, installs the fault handlers, runs vtInit and vtMain.
int vt_std_main(int argc, char** argv);
