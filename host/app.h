// The application base class and the game's access to the host.
// (Skeleton: what the game object derives from and calls; the host work fills in the rest.)
#pragma once

#include "host/vantel_types.h"

class c_App : public Object {
 public:
  // Registers this object as the application and hands the delegate to the host.
  c_App* m_new();
  virtual int p_OnCreate() { return 0; }
  virtual int p_OnSuspend() { return 0; }
  virtual int p_OnResume() { return 0; }
  virtual int p_OnUpdate() { return 0; }
  virtual int p_OnRender() { return 0; }
  int p_OnLoading();
  int p_OnClose();
  int p_OnBack();
};

int vt_app_SetUpdateRate(int rate);
int vt_app_Millisecs();
String vt_app_LoadState();
int vt_app_SaveState(const String& state);
int vt_app_EndApp();
