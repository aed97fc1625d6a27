// The seam between the host and the windowing layer. The real implementation
// sits on GLFW 3 and gives the host the window-level behaviour it relies on
// (one call opens or re-opens the window, close requests are refused, events
// are waited for, the sleep has millisecond granularity); tests substitute a
// scripted one with a controllable clock and no display.
#pragma once

#include <vector>

struct VtDisplayMode {
  int width = 0, height = 0, redBits = 0, greenBits = 0, blueBits = 0;
};

// What a window is opened with: its size, the bits of its framebuffer, full
// screen or a normal window, and the title a normal window shows.
struct VtWindowDesc {
  int width = 0, height = 0;
  int redBits = 0, greenBits = 0, blueBits = 0;
  int alphaBits = 0, depthBits = 0, stencilBits = 0;
  bool fullscreen = false;
  const char* title = "";
};

// The window the game opens at start and returns to from full screen, in
// pixels, and the bits per colour channel of the first one. The game's nominal
// virtual screen has the same size.
constexpr int vt_window_Width = 640;
constexpr int vt_window_Height = 480;
constexpr int vt_window_ColourBits = 8;

// Receiver of window events. Key identifiers and actions are GLFW 3's
// (GLFW_KEY_..., GLFW_PRESS, GLFW_RELEASE, GLFW_REPEAT).
// One size of the window's icon: straight RGBA rows, top to bottom.
struct VtWindowIcon {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

class VtWindowEvents {
 public:
  virtual ~VtWindowEvents() = default;
  virtual void OnKey(int glfwKey, int action) = 0;
  virtual void OnChar(unsigned codepoint) = 0;
  virtual void OnMouseButton(int button, int action) = 0;
  virtual void OnMousePos(double x, double y) = 0;
  virtual void OnWindowClose() = 0;
};

class VtWindowSystem {
 public:
  virtual ~VtWindowSystem() = default;

  // Seconds since the windowing layer was initialised.
  virtual double Time() = 0;
  // Sleeps for the given seconds, rounded to the nearest millisecond, at least one.
  virtual void Sleep(double seconds) = 0;
  virtual void PollEvents() = 0;
  virtual void WaitEvents() = 0;

  // Closes the current window, if any, and opens a new one as described:
  // full screen at the given size, or a normal resizable window centred on
  // the desktop and showing the title. Events go to the receiver. Returns
  // false on failure.
  virtual bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) = 0;
  virtual bool WindowOpen() = 0;
  virtual bool Iconified() = 0;
  virtual bool Focused() = 0;
  virtual void WindowSize(int& width, int& height) = 0;
  virtual void WindowPos(int& x, int& y) = 0;
  virtual void SwapBuffers() = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Whether the key with this GLFW 3 identifier is held in the current window.
  virtual bool KeyPressed(int glfwKey) = 0;
  virtual void CursorPos(double& x, double& y) = 0;

  // The icon of this and every later window; scripted windows ignore it.
  virtual void SetIcon(const std::vector<VtWindowIcon>& sizes) {}

  virtual VtDisplayMode DesktopMode() = 0;
  virtual std::vector<VtDisplayMode> VideoModes(int maxCount) = 0;
};
