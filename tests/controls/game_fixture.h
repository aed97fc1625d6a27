// A game object with the real input device and a real GLFW host whose
// joysticks come from a scripted source, as the frame cycle sees them.
#pragma once

#include <gtest/gtest.h>

#include "game/core/my_app.h"
#include "host/vt_game.h"
#include "tests/input/fake_joystick_source.h"
#include "input/input_device.h"
#include "tests/input/input_test_hosts.h"
#include "tests/game/draw_records.h"
#include "tests/host/null_window_system.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    vt_Brakkel_SetStartValues();
    previousHost = VtGame::_game;
    VtGame::_game = &host;
    host.SetJoystickSource(&joysticks);
    vt_input_SetInputDevice(&device);
  }
  void TearDown() override {
    vt_input_SetInputDevice(nullptr);
    VtGame::_game = previousHost;
    vt_Brakkel_SetStartValues();
  }

  void Hold(int code) { device.p_KeyEvent(c_VtGameEvent::KeyDown, code); }
  void Release(int code) { device.p_KeyEvent(c_VtGameEvent::KeyUp, code); }
  void Type(int character) { device.p_KeyEvent(c_VtGameEvent::KeyChar, character); }
  // The input device's side of an update boundary: hits and characters are
  // cleared, then the joysticks are polled.
  void NextUpdate() {
    device.p_EndUpdate();
    device.p_BeginUpdate();
  }

  // Float `field` of draw record `record` of the current draw list.
  float RecordAt(int record, int field) const { return DrawRecordAt(app, record, field); }
  int Records() const { return DrawRecordCount(app); }

  NullWindowSystem windows;
  VtLoopGame host{&windows};
  VtFakeJoystickSource joysticks;
  c_InputDevice device{&host};
  c_MyApp app;
  VtGame* previousHost = nullptr;
};

