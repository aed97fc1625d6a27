// The windowing layer of the browser page: GLFW as Emscripten provides it,
// with what a page does differently. The window is the page's canvas, made
// once: a later window of the same size keeps it and its OpenGL context, and
// says so, so that the game's textures stay.
// Full screen is the browser's (the Fullscreen API, asked by the page),
// showing the game's 640 by 480 canvas scaled to the screen, so the desktop
// mode is that size. The window's focus is the page's (it has the keyboard
// and is not hidden), and nothing sleeps or waits: the loop returns to the
// browser instead.
#pragma once

#include <vector>

#include "platform/glfw/glfw_window_system.h"

class VtWebWindowSystem : public VtGlfwWindowSystem {
 public:
  void Sleep(double seconds) override {}
  void WaitEvents() override {}
  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override;
  bool Iconified() override;
  bool Focused() override;
  VtDisplayMode DesktopMode() override;
  bool OpenedNewContext() override { return newContext; }

 private:
  bool newContext = true;
};
