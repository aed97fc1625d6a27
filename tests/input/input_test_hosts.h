// Hosts for the input tests: one that records the events the window
// callbacks send (and can hand them to a real input device, as the delegate
// does), and a GLFW host on a window system that has no display, for the
// joystick poll.
#pragma once

#include <ostream>
#include <vector>

#include "host/vt_game.h"
#include "input/input_device.h"

struct RecordedEvent {
  int event;
  int data;
  float x = 0;
  float y = 0;
  bool operator==(const RecordedEvent&) const = default;
};

inline void PrintTo(const RecordedEvent& e, std::ostream* os) {
  *os << "{event " << e.event << ", data " << e.data << ", " << e.x << ", " << e.y << "}";
}

class RecordingHost : public VtGame {
 public:
  explicit RecordingHost(c_InputDevice* device = nullptr) : device(device) {}

  void KeyEvent(int event, int data) override {
    events.push_back({event, data});
    if (device != nullptr) device->p_KeyEvent(event, data);
  }
  void MouseEvent(int event, int data, float x, float y) override {
    events.push_back({event, data, x, y});
    if (device != nullptr) device->p_MouseEvent(event, data, x, y);
  }

  std::vector<RecordedEvent> events;

 private:
  c_InputDevice* device;
};

class NoDisplayWindowSystem : public VtWindowSystem {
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
  void SetCursorVisible(bool) override {}
  bool KeyPressed(int) override { return false; }
  void CursorPos(double& x, double& y) override { x = y = 0; }
  VtDisplayMode DesktopMode() override { return {}; }
  std::vector<VtDisplayMode> VideoModes(int) override { return {}; }
};
