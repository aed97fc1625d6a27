// A windowing layer that does nothing: no display, no window, a clock that
// stays at zero. Test windowing layers derive from it and override only what
// they use.
#pragma once

#include <vector>

#include "host/window_system.h"

class NullWindowSystem : public VtWindowSystem {
 public:
  double Time() override { return 0; }
  void Sleep(double) override {}
  void PollEvents() override {}
  void WaitEvents() override {}
  bool OpenWindow(const VtWindowDesc&, VtWindowEvents*) override { return false; }
  bool WindowOpen() override { return false; }
  bool Iconified() override { return false; }
  bool Focused() override { return false; }
  void WindowSize(int& width, int& height) override { width = height = 0; }
  void WindowPos(int& x, int& y) override { x = y = 0; }
  void SwapBuffers() override {}
  bool KeyPressed(int) override { return false; }
  void CursorPos(double& x, double& y) override { x = y = 0; }
  VtDisplayMode DesktopMode() override { return {}; }
};
