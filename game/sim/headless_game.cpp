// Runs the game without a window or OpenGL (see headless_game.h).

#include "game/sim/headless_game.h"

#include "audio/audio_device.h"
#include "audio/sound.h"
#include "graphics/graphics_context.h"
#include "input/input_device.h"

// Nothing is shown: the description and the event receiver are kept for later reads, each call
// counts one more open, and it never fails.
bool c_ScriptedWindows::OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) {
  width = desc.width;
  height = desc.height;
  fullscreen = desc.fullscreen;
  open = true;
  receiver = events;
  ++opens;
  return true;
}

// Starts from the scripted window size; once a loop game is installed, its viewer may overwrite
// both values through the references.
std::pair<int, int> c_HeadlessGraphics::DrawingSize() const {
  std::pair<int, int> size{windows.width, windows.height};
  if (VtLoopGame::_loopGame) VtLoopGame::_loopGame->Viewer().DrawingSize(size.first, size.second);
  return size;
}

c_HeadlessGraphics::c_HeadlessGraphics(c_ScriptedWindows& windows, VtDataFiles* files)
    : gxtkGraphics(gxtkGraphicsDesc{.width = windows.width, .height = windows.height, .files = files}),
      windows(windows) {
  // Room for 4096 calls up front, so a busy frame need not grow the vector while it records.
  calls.reserve(4096);
}

int c_HeadlessGraphics::BeginRender() {
  // Each frame starts with an empty list, so calls holds only the frame being rendered.
  calls.clear();
  return 1;
}

void c_HeadlessGraphics::EndRender() { ++frames; }

gxtkSurface* c_HeadlessGraphics::LoadSurface(const String& path, bool textureOnFirstDraw) {
  loadedPaths.push_back(path.ToUtf8());
  return gxtkGraphics::LoadSurface(path, textureOnFirstDraw);
}

int c_HeadlessGraphics::Cls(float r, float g, float b) {
  calls.clear();  // a clear covers everything drawn before it
  return 0;
}

int c_HeadlessGraphics::SetAlpha(float value) {
  alpha = value;
  return 0;
}

int c_HeadlessGraphics::SetColor(float r, float g, float b) {
  red = r;
  green = g;
  blue = b;
  return 0;
}

int c_HeadlessGraphics::SetBlend(int value) {
  blend = value;
  return 0;
}

int c_HeadlessGraphics::SetMatrix(float xAxisX, float xAxisY, float yAxisX, float yAxisY, float originX,
                                  float originY) {
  // Stored in the order x axis, y axis, origin; the identity default is {1, 0, 0, 1, 0, 0}.
  const float values[6] = {xAxisX, xAxisY, yAxisX, yAxisY, originX, originY};
  for (int i = 0; i < 6; ++i) matrix[i] = values[i];
  return 0;
}

void c_HeadlessGraphics::Record(DrawKind kind, float x, float y, float width, float height, gxtkSurface* surface,
                                int sourceX, int sourceY) {
  // Each call takes a copy of the colour, alpha, blend and matrix in force now, so later Set calls
  // do not change what was recorded. The matrix is left empty here and filled on the next line.
  DrawCall call{kind, x, y, width, height, red, green, blue, alpha, blend, {}, surface, sourceX, sourceY};
  for (int i = 0; i < 6; ++i) call.matrix[i] = matrix[i];
  calls.push_back(call);
}

int c_HeadlessGraphics::DrawRect(float x, float y, float width, float height) {
  Record(DrawKind::Rect, x, y, width, height, nullptr, 0, 0);
  return 0;
}

int c_HeadlessGraphics::DrawOval(float x, float y, float width, float height) {
  Record(DrawKind::Oval, x, y, width, height, nullptr, 0, 0);
  return 0;
}

int c_HeadlessGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
  // The whole surface is recorded, so its own width and height stand as the size, with the source
  // at 0, 0; surface must not be null.
  Record(DrawKind::Surface, x, y, static_cast<float>(surface->Width()), static_cast<float>(surface->Height()),
         surface, 0, 0);
  return 0;
}

int c_HeadlessGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int sourceX, int sourceY,
                                     int sourceWidth, int sourceHeight) {
  // Only the source rectangle's size is recorded as the drawn size, with its corner in sourceX and
  // sourceY.
  Record(DrawKind::Surface, x, y, static_cast<float>(sourceWidth), static_cast<float>(sourceHeight), surface,
         sourceX, sourceY);
  return 0;
}

namespace {

// The framework's delegate with the headless graphics device in place of the
// window's; everything else is inherited.
class c_HeadlessDelegate : public c_GameDelegate {
 public:
  explicit c_HeadlessDelegate(c_HeadlessGraphics* device) : device(device) {}

  // The only change from the framework's delegate: game start gets the recording device instead of
  // the window's.
  void StartGame() override { p_StartGameWith(device); }

 private:
  c_HeadlessGraphics* device;
};

}  // namespace

void vt_headless_InstallHost(VtVantelGame* host) {
  // Both globals point at the same object, one for each of the two interfaces the framework looks
  // up.
  VtGame::_game = host;
  VtLoopGame::_loopGame = host;
  vtInit();
}

VtVantelGame* vt_headless_StartInWindow(VtWindowSystem* windows, int width, int height) {
  auto* host = new VtVantelGame(windows);
  vt_headless_InstallHost(host);
  vtMain();
  // Window of the given size with 8-bit red, green and blue, no alpha, depth or stencil bits, not
  // fullscreen.
  host->SetWindow(width, height, 8, 8, 8, 0, 0, 0, false);
  host->StartGame();
  host->RenderGame();
  return host;
}

void vt_headless_EndGame(VtVantelGame* host) {
  c_GameDelegate* delegate = vt_app__delegate;
  delete vt_app__app;  // its images and sounds go before the devices
  if (delegate) {
    delete delegate->audio;
    delete delegate->input;
    delete delegate->graphics;
    delete delegate;
  }
  // The host goes after the delegate and devices; the globals are cleared only after every delete,
  // and the device setters get null last.
  delete host;
  vt_app__app = nullptr;
  vt_app__delegate = nullptr;
  vt_app__game = nullptr;
  VtGame::_game = nullptr;
  VtLoopGame::_loopGame = nullptr;
  vt_graphics_SetGraphicsDevice(nullptr);
  vt_audio_SetAudioDevice(nullptr);
  vt_input_SetInputDevice(nullptr);
}

c_HeadlessGame::c_HeadlessGame(int width, int height) {
  windows.width = width;
  windows.height = height;
  // The scripted clock is set before the host exists, so its first reading is 0.5 ms, that is
  // 0.0005 s, not 0.
  AdvanceClock(0);
  host = new VtVantelGame(&windows);
  vt_headless_InstallHost(host);
  app = new c_MyApp();
  app->m_new();
  // Replace the delegate the application registered by one with the
  // headless graphics device.
  delete vt_app__delegate;
  // The host is passed as the data files the device reads images through.
  graphics = new c_HeadlessGraphics(windows, host);
  vt_app__delegate = new c_HeadlessDelegate(graphics);
  // The new delegate must be handed to the host before StartGame, or game start would go through
  // the deleted one.
  host->SetDelegate(vt_app__delegate);
  host->SetWindow(width, height, 8, 8, 8, 0, 0, 0, false);
  host->StartGame();
}

c_HeadlessGame::~c_HeadlessGame() { vt_headless_EndGame(host); }

// The clock runs half a millisecond ahead of the steps taken, so that
// whole-millisecond steps read back exactly after the conversion to seconds.
void c_HeadlessGame::AdvanceClock(double millis) {
  clockMillis += millis;
  // Example: after steps of 1 and 2 ms, clockMillis is 3 and now is 0.0035 s; scaled back to
  // milliseconds and truncated it gives 3, where 0.003 s could come out just below 3 and give 2.
  windows.now = (clockMillis + 0.5) / 1000.0;
}

void c_HeadlessGame::Update(double millis) {
  AdvanceClock(millis);
  host->UpdateGame();
}

void c_HeadlessGame::Render(double millis) {
  AdvanceClock(millis);
  host->RenderGame();
}

void c_HeadlessGame::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    // The defaults advance one sixtieth of a second per update and nothing per render, so each
    // frame moves the clock by about 16.667 ms.
    Update();
    Render();
  }
}

void c_HeadlessGame::FinishLoading() {
  // Stops as soon as loaderStep is 0 or below; a loader that never finishes still ends after 100
  // frames.
  for (int i = 0; i < 100 && app->loaderStep > 0; ++i) Frames(1);
}

void c_HeadlessGame::Resize(int width, int height) {
  // Only the scripted size changes and no event reaches the host; Width and Height of the graphics
  // device read it live on their next call.
  windows.width = width;
  windows.height = height;
}

void c_HeadlessGame::KeyDown(int code) { host->KeyEvent(c_VtGameEvent::KeyDown, code); }
void c_HeadlessGame::KeyUp(int code) { host->KeyEvent(c_VtGameEvent::KeyUp, code); }
void c_HeadlessGame::Press(int code) {
  KeyDown(code);
  KeyUp(code);
}
// A move carries button -1; down and up carry button 0.
void c_HeadlessGame::MouseMove(float x, float y) { host->MouseEvent(c_VtGameEvent::MouseMove, -1, x, y); }
void c_HeadlessGame::MouseDown(float x, float y) { host->MouseEvent(c_VtGameEvent::MouseDown, 0, x, y); }
void c_HeadlessGame::MouseUp(float x, float y) { host->MouseEvent(c_VtGameEvent::MouseUp, 0, x, y); }
void c_HeadlessGame::TouchDown(int index, float x, float y) {
  host->TouchEvent(c_VtGameEvent::TouchDown, index, x, y);
}
void c_HeadlessGame::TouchUp(int index, float x, float y) { host->TouchEvent(c_VtGameEvent::TouchUp, index, x, y); }
void c_HeadlessGame::Char(int code) { host->KeyEvent(c_VtGameEvent::KeyChar, code); }
void c_HeadlessGame::Suspend() { host->SuspendGame(); }
void c_HeadlessGame::Resume() { host->ResumeGame(); }
