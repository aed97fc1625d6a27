// The windowing layer of the browser page: GLFW as Emscripten provides it,
// with what a page does differently. The window is the page's canvas, made
// once and sized by the page (Resize): the game's 640 by 480 where the page
// has room for it, the page's own shape where it has not (a phone), so the
// game lays itself out for that shape. A later window the game asks for
// keeps the canvas, its size and its OpenGL context, and says so, so that
// the game's textures stay; full screen is the browser's (the Fullscreen
// API, asked by the page), and the desktop mode is the canvas's size.
// The window's focus is the page's (it has the keyboard and is not hidden),
// and nothing sleeps or waits: the loop returns to the browser instead.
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
  // A page's window is its canvas, which has no icon (the page's own icons are its favicons).
  bool ShowsIcon() override { return false; }
  // The page gave the canvas a new size, in pixels.
  void Resize(int width, int height);

 private:
  bool newContext = true;
};
