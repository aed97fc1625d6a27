#include "audio/audio_device.h"
#include "graphics/graphics_context.h"
#include "graphics/graphics_device.h"
#include "host/app.h"
#include "input/input_device.h"
#include "input/key_codes.h"

namespace {

// What the graphics device's BeginRender asks for.
constexpr int RenderNothing = 0;
constexpr int RenderLoading = 2;

}  // namespace

c_GameDelegate* c_GameDelegate::m_new() { return this; }

void c_GameDelegate::StartGame() { p_StartGameWith(new gxtkGraphics(vt_app__game->GraphicsDesc())); }

void c_GameDelegate::p_StartGameWith(gxtkGraphics* device) {
  graphics = device;
  vt_graphics_SetGraphicsDevice(graphics);
  vt_graphics_SetFont(nullptr, 32);
  // The devices read files and poll joysticks through the host.
  audio = new gxtkAudio(vt_app__game);
  vt_audio_SetAudioDevice(audio);
  input = (new c_InputDevice(vt_app__game))->m_new();
  vt_input_SetInputDevice(input);
  vt_app__app->p_OnCreate();
}

void c_GameDelegate::SuspendGame() {
  vt_app__app->p_OnSuspend();
  audio->Suspend();
}

void c_GameDelegate::ResumeGame() {
  audio->Resume();
  vt_app__app->p_OnResume();
}

void c_GameDelegate::UpdateGame() {
  input->p_BeginUpdate();
  vt_app__app->p_OnUpdate();
  input->p_EndUpdate();
}

void c_GameDelegate::RenderGame() {
  const int mode = graphics->BeginRender();
  if (mode != RenderNothing) vt_graphics_BeginRender();
  if (mode == RenderLoading) {
    vt_app__app->p_OnLoading();
  } else {
    vt_app__app->p_OnRender();
  }
  if (mode != RenderNothing) vt_graphics_EndRender();
  graphics->EndRender();
}

// The close and back keys end the program on every press, also when the key
// was already held; the input device has seen the press first.
void c_GameDelegate::KeyEvent(int event, int data) {
  input->p_KeyEvent(event, data);
  if (event != c_VtGameEvent::KeyDown) return;
  if (data == vt_keys::Close) {
    vt_app__app->p_OnClose();
  } else if (data == vt_keys::Back) {
    vt_app__app->p_OnBack();
  }
}

void c_GameDelegate::MouseEvent(int event, int data, float x, float y) { input->p_MouseEvent(event, data, x, y); }

void c_GameDelegate::TouchEvent(int event, int data, float x, float y) { input->p_TouchEvent(event, data, x, y); }

void c_GameDelegate::MotionEvent(int event, int data, float x, float y, float z) {
  input->p_MotionEvent(event, data, x, y, z);
}

void c_GameDelegate::DiscardGraphics() { graphics->DiscardGraphics(); }
