// A small windowed program for the window tests: the real host and windowing
// layer with a delegate that clears the window, prints what it receives, and
// toggles full screen on F11 the way the game does. The first close request
// is left alone; the second ends the program like the game's close key.
#include <GL/gl.h>

#include <cstdio>

#include "base/errors.h"
#include "platform/glfw/glfw_window_system.h"
#include "host/vt_game.h"
#include "input/key_codes.h"

namespace {

constexpr int F11Key = vt_keys::F11;
constexpr int CloseKey = vt_keys::Close;

class ProbeDelegate : public VtGameDelegate {
 public:
  explicit ProbeDelegate(VtLoopGame& host) : host(host) {}

  void StartGame() override { host.SetUpdateRate(60); }

  // Re-opens the window during an update, never inside a window callback.
  void UpdateGame() override {
    if (!flipRequested) return;
    flipRequested = false;
    fullScreen = !fullScreen;
    VtVideoMode* desktop = host.GetDesktopMode();
    if (fullScreen) {
      host.SetWindow(desktop->width, desktop->height, desktop->redBits, desktop->greenBits, desktop->blueBits, 0,
                         0, 0, true);
    } else {
      host.SetWindow(640, 480, desktop->redBits, desktop->greenBits, desktop->blueBits, 0, 0, 0, false);
    }
    delete desktop;
  }

  void RenderGame() override {
    int width = 0, height = 0;
    host.Windows()->WindowSize(width, height);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 80.0f / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    host.Windows()->SwapBuffers();
    if (shownSeq != vt_graphics_ContextSeq) {
      shownSeq = vt_graphics_ContextSeq;
      std::printf("shown %d %dx%d\n", shownSeq, width, height);
      std::fflush(stdout);
    }
  }

  void KeyEvent(int event, int data) override {
    std::printf("key %d %d\n", event, data);
    std::fflush(stdout);
    if (event != c_VtGameEvent::KeyDown) return;
    if (data == F11Key) flipRequested = true;
    if (data == CloseKey && ++closeRequests == 2) vtError(String());
  }

 private:
  VtLoopGame& host;
  bool flipRequested = false;
  bool fullScreen = false;
  int shownSeq = 0;
  int closeRequests = 0;
};

}  // namespace

int main() {
  VtGlfwWindowSystem windows;
  if (!windows.Init()) return 1;
  VtVantelGame host(&windows);
  VtGame::_game = VtLoopGame::_loopGame = &host;
  ProbeDelegate game(host);
  host.SetDelegate(&game);
  host.Run();
  windows.Terminate();
  return 0;
}
