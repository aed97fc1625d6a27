// A scripted joystick source for tests: four ports whose readings the test
// sets directly, with no hardware and no window.
#pragma once

#include "input/joystick_source.h"

class VtFakeJoystickSource : public VtJoystickSource {
 public:
  static constexpr int PortCount = 4;

  void Plug(int port, const VtJoystickReading& reading) {
    present_[port] = true;
    readings_[port] = reading;
  }
  void Unplug(int port) { present_[port] = false; }
  VtJoystickReading& Reading(int port) { return readings_[port]; }

  bool Read(int port, VtJoystickReading& reading) override {
    if (port < 0 || port >= PortCount || !present_[port]) return false;
    reading = readings_[port];
    return true;
  }

 private:
  bool present_[PortCount] = {};
  VtJoystickReading readings_[PortCount];
};
