// A host for the input tests that records the events the window callbacks
// send (and can hand them to a real input device, as the delegate does).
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
