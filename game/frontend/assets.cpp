// Staged loading of images and sounds by window size, sound effects and the streamed tune, and the screen loaders.

#include "game/core/my_app.h"

int c_MyApp::p_ChooseResolution() { return 0; }
int c_MyApp::p_Reload() { return 0; }
int c_MyApp::p_Loader() { return 0; }
int c_MyApp::p_WaitStart(int style) { return 0; }
int c_MyApp::p_LoadImg(int slot, const String& name, int frameWidth, int frameHeight, int frameCount, int flags) { return 0; }
int c_MyApp::p_LoadFont(int slot, const String& name, int advance, int lineHeight) { return 0; }
int c_MyApp::p_LoadSFX(int number) { return 0; }
int c_MyApp::p_PlaySFX(int slot, float rate, float volume, float pan) { return 0; }
int c_MyApp::p_PlayTune(const String& name, int loop) { return 0; }
int c_MyApp::p_StopTune() { return 0; }
int c_MyApp::p_LoadGame() { return 0; }
int c_MyApp::p_LoadMenu() { return 0; }
