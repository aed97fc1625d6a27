// The host: the platform-independent VtGame, the loop of every platform
// VtLoopGame and the program's own VtVantelGame, plus the delegate interface through which
// host events reach the framework.
#pragma once

#include <cstdio>
#include <string>

#include "graphics/graphics_device.h"
#include "base/data_files.h"
#include "base/vantel_types.h"
#include "base/game_events.h"
#include "host/platform_desc.h"
#include "host/replay_viewer.h"
#include "host/watched_replay.h"
#include "host/window_system.h"
#include "input/input_device.h"
#include "input/joystick_source.h"

// Receiver of all host events; every operation does nothing here.
class VtGameDelegate : public Object {
 public:
  virtual void StartGame() {}
  virtual void SuspendGame() {}
  virtual void ResumeGame() {}
  virtual void UpdateGame() {}
  virtual void RenderGame() {}
  virtual void KeyEvent(int event, int data) {}
  virtual void MouseEvent(int event, int data, float x, float y) {}
  virtual void TouchEvent(int event, int data, float x, float y) {}
  virtual void MotionEvent(int event, int data, float x, float y, float z) {}
  virtual void DiscardGraphics() {}
};

// What the platform's loop does after one pass of the main loop.
struct VtLoopNext {
  enum class Kind { Pass, Sleep, WaitEvents, Quit };
  Kind kind = Kind::Pass;
  double seconds = 0;  // with Sleep: how long
};

class VtVideoMode : public Object {
 public:
  VtVideoMode(int width, int height, int redBits, int greenBits, int blueBits)
      : width(width), height(height), redBits(redBits), greenBits(greenBits), blueBits(blueBits) {}
  const int width, height, redBits, greenBits, blueBits;
};

// The host is also what its devices are handed: the game's files for the
// graphics and audio devices, the joysticks and the keyboard switch for the
// input device.
class VtGame : public Object, public VtDataFiles, public VtInputHost {
 public:
  static VtGame* _game;

  virtual void SetDelegate(VtGameDelegate* delegate) { this->delegate = delegate; }
  virtual VtGameDelegate* Delegate() { return delegate; }
  void SetKeyboardEnabled(bool enabled) override { keyboardEnabled = enabled; }
  virtual bool KeyboardEnabled() { return keyboardEnabled; }
  virtual void SetUpdateRate(int rate) { updateRate = rate; }
  virtual int UpdateRate() { return updateRate; }
  virtual bool Started() { return started; }
  virtual bool Suspended() { return suspended; }
  virtual int Millisecs() { return 0; }
  virtual void GetDate(Array<int>& date);
  virtual int SaveState(const String& state);
  virtual String LoadState();
  virtual String LoadString(const String& path);
  bool PollJoystick(int port, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                    Array<bool>& buttons) override {
    return false;
  }
  virtual void OpenUrl(const String& address) {}
  String PathToFilePath(const String& path) override { return path; }
  FILE* OpenFile(const String& path, const String& mode) override;
  // The whole file as a new buffer owned by the caller (delete[]), or null.
  virtual unsigned char* LoadData(const String& path, int& length);
  // What the window's graphics device is made with: here no window, the
  // host's files.
  virtual gxtkGraphicsDesc GraphicsDesc() { return {.files = this}; }
  [[noreturn]] virtual void Die(ThrowableObject* error);
  virtual void gc_collect() {}

  virtual void StartGame();
  virtual void SuspendGame();
  virtual void ResumeGame();
  virtual void UpdateGame();
  virtual void RenderGame();
  virtual void KeyEvent(int event, int data);
  virtual void MouseEvent(int event, int data, float x, float y);
  virtual void TouchEvent(int event, int data, float x, float y);
  virtual void MotionEvent(int event, int data, float x, float y, float z);
  virtual void DiscardGraphics();

 protected:
  VtGameDelegate* delegate = nullptr;
  bool keyboardEnabled = false;
  int updateRate = 0;
  bool started = false;
  bool suspended = false;
};

class VtLoopGame : public VtGame {
 public:
  static VtLoopGame* _loopGame;

  // The host drives this windowing layer; tests pass a scripted one.
  explicit VtLoopGame(VtWindowSystem* windows);

  void SetUpdateRate(int rate) override;
  int Millisecs() override;
  bool PollJoystick(int port, Array<float>& joyX, Array<float>& joyY, Array<float>& joyZ,
                    Array<bool>& buttons) override;
  void OpenUrl(const String& address) override;
  String PathToFilePath(const String& path) override;

  // Decoded image pixels (rows top to bottom, the file's own channel count),
  // owned by the caller and released with free(); null when the file cannot
  // be opened or decoded.
  virtual unsigned char* LoadImageData(const String& path, int& width, int& height, int& bytesPerPixel);
  virtual void SetWindow(int width, int height, int red, int green, int blue, int alpha, int depth, int stencil,
                         bool fullscreen);
  // The full-screen window at the desktop's size and colour depth.
  void OpenFullScreenWindow();
  // Opens the first window, starts the game (and the watched replay), renders once and sets the icon.
  void StartRun();
  // One pass: poll events, follow the window state (suspend/resume), up to 4 updates, one render;
  // says what the platform's loop does next. The desktop loop sleeps or waits as told;
  // a per-frame platform callback returns to the browser on Sleep/WaitEvents and stops on Quit.
  VtLoopNext RunPass();
  // One frame of a platform that calls the program once a frame (a browser):
  // one pass, so at most one batch of updates and one render, then back to
  // the platform; never Pass, which would have the frame run a batch again.
  VtLoopNext RunFrame();
  virtual void Run();  // StartRun(), then for (;;) RunPass() with the desktop's sleeping and waiting

  // Whether Run opens the first window full screen instead of the 640 by
  // 480 window (the --fullscreen option).
  void StartFullScreen(bool fullScreen) { fullScreenAtStart = fullScreen; }
  bool StartsFullScreen() const { return fullScreenAtStart; }

  VtVideoMode* GetDesktopMode();

  // The window's close request: the close key's press and release reach the
  // game; the window itself stays open (the windowing layer refuses the close).
  void OnWindowClose();

  VtWindowSystem* Windows() { return windows; }
  // Where PollJoystick reads the joysticks; none means there are none.
  void SetJoystickSource(VtJoystickSource* source) { joysticks = source; }
  // What OpenUrl opens addresses with; none means they are not opened.
  void SetUrlOpener(VtUrlOpener opener) { urlOpener = opener; }
  // The window's graphics device draws into the window system's window at
  // the size DrawingSize gives.
  gxtkGraphicsDesc GraphicsDesc() override { return {.window = &graphicsWindow, .files = this}; }

  // Watching a recorded game: Run opens the window at the recorded size and
  // starts the replay; the player's keys, mouse and pads do not reach the
  // game, except that Escape, F4 and the close request leave and F11
  // switches full screen; the window's focus does not suspend the game; Run
  // returns when the run has ended. The viewer decides all of it.
  void Watch(VtWatchedReplay* replay) { viewer.Watch(replay); }
  bool Watching() const { return viewer.Watching(); }
  const VtReplayViewer& Viewer() const { return viewer; }
  // The viewer's (see VtReplayViewer): F11, the size the game draws at, the
  // size of the viewer's window.
  void FlipViewerFullScreen() { viewer.FlipFullScreen(); }
  bool DrawingSize(int& width, int& height) const { return viewer.DrawingSize(width, height); }
  void SizeViewerWindow(int width, int height) { viewer.SizeWindow(width, height); }
  void KeyEvent(int event, int data) override;
  void MouseEvent(int event, int data, float x, float y) override;
  void TouchEvent(int event, int data, float x, float y) override;
  void MotionEvent(int event, int data, float x, float y, float z) override;

 protected:
  // Hands the window's events to the input callbacks of this host.
  class WindowEvents : public VtWindowEvents {
   public:
    explicit WindowEvents(VtLoopGame* host) : host(host) {}
    void OnKey(int key, VtKeyAction action) override;
    void OnChar(unsigned codepoint) override;
    void OnMouseButton(int button, VtKeyAction action) override;
    void OnMousePos(double x, double y) override;
    void OnWindowClose() override;

   private:
    VtLoopGame* host;
  };

  // Follows the window's state: suspends when it is iconified or loses focus,
  // resumes when it has focus again.
  void FollowWindowState();
  // Runs up to 4 updates (1 when the viewer renders every update); returns
  // false when the schedule is still behind.
  bool RunUpdateBatch();
  void ReleaseHeldKeys();
  // The game's icon at each size the data folder holds, for every window.
  void LoadWindowIcon();
  // The first window: the viewer's while watching, else full screen when
  // asked, else 640 by 480.
  void OpenFirstWindow();
  // Closes the window and opens one as described, titled "Brakkel" when it
  // is a normal window (SetWindow's work without its watching rule). A new
  // OpenGL context is counted only when the window system made one.
  void ReplaceWindow(const VtWindowDesc& desc);

  // The window as the graphics device sees it.
  class GraphicsWindow : public VtGraphicsWindow {
   public:
    explicit GraphicsWindow(VtLoopGame* host) : host(host) {}
    void WindowSize(int& width, int& height) override;
    bool DrawingSize(int& width, int& height) override { return host->DrawingSize(width, height); }
    void SwapBuffers() override;

   private:
    VtLoopGame* host;
  };

  VtWindowSystem* windows;
  VtJoystickSource* joysticks = nullptr;
  VtUrlOpener urlOpener = nullptr;
  WindowEvents windowEvents{this};
  GraphicsWindow graphicsWindow{this};
  bool iconified = false;
  double nextUpdate = 0;
  double updatePeriod = 0;
  bool fullScreenAtStart = false;
  VtReplayViewer viewer{windows, [this](const VtWindowDesc& desc) { ReplaceWindow(desc); }};
};

// The program's host: the loop on the platform's window system, made by the
// start-up every platform shares.
class VtVantelGame : public VtLoopGame {
 public:
  using VtLoopGame::VtLoopGame;
  // Makes the process's host on the platform (its window system started),
  // sets the host globals, watches the platform's replay if it names one and
  // starts the game program (vtInitGame, vtMain); an error the game throws
  // on the way ends the program through Die. Null when the program made no
  // application to run. The platform then runs the loop: Run, or StartRun
  // and RunFrame once per frame.
  static VtVantelGame* Start(const VtPlatformDesc& platform, int argc, char** argv);
  // Checks a replay file without a window (--verify FILE): prints its one
  // line and returns the exit status.
  using ReplayCheck = int (*)(const char* path);
  // A program with a command line: answers --help, --version and wrong
  // usage, checks a replay with the game-side check, or opens the replay to
  // watch through the game-side replay; finds the game's folders, starts the
  // platform's window system, then Start and Run. Never returns.
  [[noreturn]] static int Main(int argc, char** argv, VtPlatformDesc platform, VtWatchedReplay& replay,
                               ReplayCheck check);
};
