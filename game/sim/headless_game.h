// Runs the game without a window or OpenGL: a scripted windowing layer whose
// clock and window size the caller controls, a graphics device that records
// what the render draws instead of drawing it, the real audio device (silent
// without an OpenAL device) and the real input device, all driven through
// the real host and delegate. Data files are read from "data/" under the
// working folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/my_app.h"
#include "graphics/graphics_device.h"
#include "host/app.h"
#include "host/vt_game.h"
#include "host/window_system.h"

// A windowing layer without a display. Opening a window only records it.
class c_ScriptedWindows : public VtWindowSystem {
 public:
  double now = 0;
  int width = vt_window_Width, height = vt_window_Height;
  bool open = false;
  bool fullscreen = false;
  bool iconified = false;
  bool focused = true;
  int opens = 0;
  VtDisplayMode desktop{1280, 720, 8, 8, 8};
  VtWindowEvents* receiver = nullptr;

  double Time() override { return now; }
  void Sleep(double seconds) override { now += seconds; }
  void PollEvents() override {}
  void WaitEvents() override {}
  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override;
  bool WindowOpen() override { return open; }
  bool Iconified() override { return iconified; }
  bool Focused() override { return focused; }
  void WindowSize(int& w, int& h) override {
    w = width;
    h = height;
  }
  void WindowPos(int& x, int& y) override { x = y = 0; }
  void SwapBuffers() override {}
  bool KeyPressed(int key) override { return false; }
  void CursorPos(double& x, double& y) override { x = y = 0; }
  VtDisplayMode DesktopMode() override { return desktop; }
};

// A graphics device whose size follows the scripted window. It loads
// surfaces (decoding the files, never uploading them) and records every
// drawing call of a frame instead of touching OpenGL.
class c_HeadlessGraphics : public gxtkGraphics {
 public:
  enum class DrawKind { Rect, Oval, Surface };
  struct DrawCall {
    DrawKind kind;
    float x, y, width, height;  // the rectangle or oval; a surface's source rectangle size
    float red, green, blue, alpha;
    int blend;
    // The device transform in force: x axis, y axis and origin.
    float matrix[6];
    gxtkSurface* surface;
    int sourceX, sourceY;
  };

  // Images are read through the files.
  c_HeadlessGraphics(c_ScriptedWindows& windows, VtDataFiles* files);

  // The window's size, or the size the host has the game draw at instead.
  int Width() override { return DrawingSize().first; }
  int Height() override { return DrawingSize().second; }
  int BeginRender() override;
  void EndRender() override;
  gxtkSurface* LoadSurface(const String& path, bool textureOnFirstDraw = false) override;
  int Cls(float r, float g, float b) override;
  int SetAlpha(float alpha) override;
  int SetColor(float r, float g, float b) override;
  int SetBlend(int blend) override;
  int SetScissor(int x, int y, int width, int height) override { return 0; }  // nothing is drawn to cut
  int SetMatrix(float xAxisX, float xAxisY, float yAxisX, float yAxisY, float originX, float originY) override;
  int DrawRect(float x, float y, float width, float height) override;
  int DrawOval(float x, float y, float width, float height) override;
  int DrawSurface(gxtkSurface* surface, float x, float y) override;
  int DrawSurface2(gxtkSurface* surface, float x, float y, int sourceX, int sourceY, int sourceWidth,
                   int sourceHeight) override;

  // The calls of the last frame (cleared by BeginRender), the frames ended,
  // and every file asked for, as data URLs, in order.
  std::vector<DrawCall> calls;
  int frames = 0;
  std::vector<std::string> loadedPaths;

 private:
  std::pair<int, int> DrawingSize() const;
  void Record(DrawKind kind, float x, float y, float width, float height, gxtkSurface* surface, int sourceX,
              int sourceY);

  c_ScriptedWindows& windows;
  float red = 255, green = 255, blue = 255, alpha = 1;
  int blend = 0;
  float matrix[6] = {1, 0, 0, 1, 0, 0};
};

// Makes a host the process's one game and gives every global its start
// value, as the program's start-up does before vtMain.
void vt_headless_InstallHost(VtVantelGame* host);

// Starts the whole game on a window system, as the program does up to its
// first frame: a new host made the process's game, vtMain, a window of the
// given size, StartGame and one render. Returns the host, which
// vt_headless_EndGame ends.
VtVantelGame* vt_headless_StartInWindow(VtWindowSystem* windows, int width, int height);

// Ends the game a host runs: deletes the application object (its images and
// sounds before the devices that made them), the delegate's devices, the
// delegate and the host, and clears every global that pointed at them, so
// that another game can start in the same process.
void vt_headless_EndGame(VtVantelGame* host);

// One game: host, delegate, devices and the application object. Only one
// may exist at a time, because the framework keeps them in globals.
class c_HeadlessGame {
 public:
  // Starts the game in a window of the given size: the devices are made and
  // p_OnCreate runs, as the host's first StartGame does. No frame is
  // rendered yet.
  explicit c_HeadlessGame(int width = vt_window_Width, int height = vt_window_Height);
  ~c_HeadlessGame();
  c_HeadlessGame(const c_HeadlessGame&) = delete;
  c_HeadlessGame& operator=(const c_HeadlessGame&) = delete;

  // One update (input begin, p_OnUpdate, input end) or render through the
  // host, each after advancing the clock by the given milliseconds.
  void Update(double millis = 1000.0 / 60);
  void Render(double millis = 0);
  // Updates, each followed by a render, as the running loop does.
  void Frames(int count);
  // Frames until the loader is idle (at most 100).
  void FinishLoading();
  void Resize(int width, int height);

  // Input through the host, as the window callbacks deliver it.
  void KeyDown(int code);
  void KeyUp(int code);
  void Press(int code);  // down then up before the next update
  void MouseMove(float x, float y);
  void MouseDown(float x, float y);
  void MouseUp(float x, float y);
  void TouchDown(int index, float x, float y);
  void TouchUp(int index, float x, float y);
  void Char(int code);

  void Suspend();
  void Resume();

  c_MyApp& App() { return *app; }
  c_ScriptedWindows& Windows() { return windows; }
  c_HeadlessGraphics& Graphics() { return *graphics; }
  VtLoopGame& Host() { return *host; }

 private:
  void AdvanceClock(double millis);

  c_ScriptedWindows windows;
  double clockMillis = 0;
  VtVantelGame* host = nullptr;
  c_MyApp* app = nullptr;
  c_HeadlessGraphics* graphics = nullptr;
};
