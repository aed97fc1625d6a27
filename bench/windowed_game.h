// The whole game in a real window: GLFW, the host, the framework delegate
// with the window's graphics device (textures uploaded at load, buffers
// swapped at the end of a render), the audio device on OpenAL Soft's null
// output and the input device, as the program's start-up makes them. The
// benchmark drives the updates and renders itself instead of the host's
// timed loop. One per process, as in the program.
#pragma once

#include <GLFW/glfw3.h>

#include <cstdlib>

#include "bench/bench_support.h"
#include "game/sim/headless_game.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "platform/glfw/glfw_window_system.h"

namespace bench {

// The program's window system, timing its buffer swaps (processor time of
// the calling thread), so that a frame's cost can be told apart from the
// driver's presenting of it.
class TimedWindowSystem : public VtGlfwWindowSystem {
 public:
  void SwapBuffers() override {
    const double start = ThreadCpuMicros();
    VtGlfwWindowSystem::SwapBuffers();
    swapCpuMicros += ThreadCpuMicros() - start;
  }
  double swapCpuMicros = 0;  // summed over all swaps
};

class WindowedGame {
 public:
  WindowedGame(int width, int height) {
    UseNullAudio();
    EnterScratchFolder();
    if (!windows.Init()) std::abort();
    host = vt_headless_StartInWindow(&windows, width, height);
  }

  c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }
  VtLoopGame& Host() { return *host; }
  gxtkGraphics& Device() { return *vt_app__delegate->graphics; }
  // Processor time spent in buffer swaps so far, in microseconds.
  double SwapCpuMicros() const { return windows.swapCpuMicros; }

  void Update() { host->UpdateGame(); }
  void Render() { host->RenderGame(); }
  void Frame() {
    Update();
    Render();
  }
  void FinishLoading() {
    for (int i = 0; i < 100 && App().loaderStep > 0; ++i) Frame();
  }
  // A new window of that size; the game reloads its images for it.
  void Resize(int width, int height) {
    host->SetWindow(width, height, 8, 8, 8, 0, 0, 0, false);
    Frame();
    FinishLoading();
  }

 private:
  TimedWindowSystem windows;
  VtVantelGame* host = nullptr;
};

}  // namespace bench
