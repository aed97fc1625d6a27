// The application object's construction and its host callbacks: update, render, suspend, resume.

#include "game/core/my_app.h"

c_MyApp::c_MyApp() {}
c_MyApp* c_MyApp::m_new() { c_App::m_new(); return this; }
int c_MyApp::p_OnCreate() { return 0; }
int c_MyApp::p_OnSuspend() { return 0; }
int c_MyApp::p_OnResume() { return 0; }
int c_MyApp::p_OnUpdate() { return 0; }
int c_MyApp::p_OnRender() { return 0; }
int c_MyApp::p_FullscreenFlip() { return 0; }
int c_MyApp::p_MeasureRate(int& lastMillis, int& fpsNow, int& fps) { return 0; }
