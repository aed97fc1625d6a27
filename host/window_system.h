// The seam between the host and the platform's windowing layer. Each
// platform implements it (platform/glfw on GLFW 3 for the desktops,
// platform/web for the browser's canvas) and gives the host the
// window-level behaviour it relies on (one call opens or re-opens the
// window, close requests are refused, events are waited for, the sleep has
// millisecond granularity); tests substitute a scripted one with a
// controllable clock and no display.
#pragma once

#include <optional>
#include <string>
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

// A full-screen window at the desktop's size and colour depth.
inline VtWindowDesc vt_window_FullScreen(const VtDisplayMode& desktop) {
  return {.width = desktop.width,
          .height = desktop.height,
          .redBits = desktop.redBits,
          .greenBits = desktop.greenBits,
          .blueBits = desktop.blueBits,
          .fullscreen = true};
}

// A normal window of the size, vt_window_ColourBits per colour channel.
inline VtWindowDesc vt_window_Normal(int width, int height) {
  constexpr int Bits = vt_window_ColourBits;
  return {.width = width, .height = height, .redBits = Bits, .greenBits = Bits, .blueBits = Bits};
}

// One size of the window's icon: straight RGBA rows, top to bottom.
struct VtWindowIcon {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// What happened to a key or a mouse button: pressed, pressed again by the
// key's auto-repeat, released, or something else the windowing layer has.
enum class VtKeyAction { Release, Press, Repeat, Other };

// Mouse buttons as window events name them: the input device's buttons, and
// one number for every other button.
constexpr int vt_window_MouseLeft = 0;
constexpr int vt_window_MouseRight = 1;
constexpr int vt_window_MouseMiddle = 2;
constexpr int vt_window_MouseOther = 3;

// Receiver of window events, in the game's terms: keys are the input
// device's key codes (input/key_codes.h; 0 for a key that has none), mouse
// buttons as above, positions window pixels from the top left.
class VtWindowEvents {
 public:
  virtual ~VtWindowEvents() = default;
  virtual void OnKey(int key, VtKeyAction action) = 0;
  virtual void OnChar(unsigned codepoint) = 0;
  virtual void OnMouseButton(int button, VtKeyAction action) = 0;
  virtual void OnMousePos(double x, double y) = 0;
  virtual void OnWindowClose() = 0;
};

class VtWindowSystem {
 public:
  virtual ~VtWindowSystem() = default;

  // Starts the windowing layer; the reason when it cannot start (no
  // display, for instance). Scripted window systems need no start.
  virtual std::optional<std::string> Start() { return std::nullopt; }
  // Closes the window and shuts the windowing layer down.
  virtual void Stop() {}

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
  // Whether the last OpenWindow made a new OpenGL context, so that textures
  // made before it are gone, rather than keeping the window's own (a
  // browser's canvas keeps its context when it only changes full screen).
  virtual bool OpenedNewContext() { return true; }
  virtual bool WindowOpen() = 0;
  virtual bool Iconified() = 0;
  virtual bool Focused() = 0;
  virtual void WindowSize(int& width, int& height) = 0;
  virtual void WindowPos(int& x, int& y) = 0;
  virtual void SwapBuffers() = 0;
  // Whether a key with this key code is held in the current window.
  virtual bool KeyPressed(int key) = 0;
  virtual void CursorPos(double& x, double& y) = 0;

  // The icon of this and every later window; scripted windows ignore it.
  virtual void SetIcon(const std::vector<VtWindowIcon>& sizes) {}
  // Whether windows show an icon at all: when not, the icon's images are
  // not even read.
  virtual bool ShowsIcon() { return false; }

  virtual VtDisplayMode DesktopMode() = 0;
};
