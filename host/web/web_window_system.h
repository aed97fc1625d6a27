// The windowing layer of the browser page: GLFW as Emscripten provides it,
// with what a page does differently. Full screen is the browser's (the
// Fullscreen API, asked for the page's canvas), the window's focus is the
// page's (it has the keyboard and is not hidden), and nothing sleeps or
// waits: the loop returns to the browser instead.
#pragma once

#include "host/glfw_window_system.h"

class VtWebWindowSystem : public VtGlfwWindowSystem {
 public:
  void Sleep(double seconds) override {}
  void WaitEvents() override {}
  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override;
  bool Iconified() override;
  bool Focused() override;
};
