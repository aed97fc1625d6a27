/*
 * Checks the window callbacks that turn GLFW keys and mouse buttons into game events. GLFW values
 * are translated first with TransKey, vt_glfw_KeyAction and vt_glfw_MouseButton, then given to the
 * vt_window_ callbacks, and a RecordingHost logs what they send. The first tests compare that log
 * against tables. The later ones give the host a real c_InputDevice, so the same events update
 * held keys, hits and typed characters.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/window_callbacks.h"
#include "platform/glfw/glfw_keys.h"
#include "input/input_device.h"
#include "tests/input/input_test_hosts.h"

namespace {

// A key and a mouse button as the window system on GLFW delivers them: in
// the game's terms, translated at the edge.
void OnKey(VtGame* host, int glfwKey, int glfwAction) {
  // The key is translated before the callback sees it, so the callback only ever deals with game
  // codes and actions.
  vt_window_OnKey(host, TransKey(glfwKey), vt_glfw_KeyAction(glfwAction));
}

void OnMouseButton(VtGame* host, int glfwButton, int glfwAction, double x, double y) {
  vt_window_OnMouseButton(host, vt_glfw_MouseButton(glfwButton), vt_glfw_KeyAction(glfwAction), x, y);
}

using Ev = c_VtGameEvent;
using Events = std::vector<RecordedEvent>;

// The exact list of events the host must receive; an empty list means the key sends nothing.
struct KeyCase {
  int glfwKey;
  int action;
  Events expected;
};

// The codes are written as numbers here, and only here: this table holds the
// names of input/key_codes.h, which the translation returns, to their values.
TEST(KeyCallbackTest, KeysBecomeKeyCodesAndCharacters) {
  // Editing and navigation keys send a KeyDown and a KeyChar on press and on repeat, and only a
  // KeyUp on release. Letters, digits and punctuation send only a KeyDown here; their characters
  // reach the host through vt_window_OnChar, as the mouse test shows. Left and right Shift both
  // map to 16.
  const KeyCase cases[] = {
      {GLFW_KEY_DELETE, GLFW_PRESS, {{Ev::KeyDown, 46}, {Ev::KeyChar, 127}}},
      {GLFW_KEY_LEFT, GLFW_PRESS, {{Ev::KeyDown, 37}, {Ev::KeyChar, 65573}}},
      {GLFW_KEY_INSERT, GLFW_PRESS, {{Ev::KeyDown, 45}, {Ev::KeyChar, 65581}}},
      {GLFW_KEY_PAGE_UP, GLFW_PRESS, {{Ev::KeyDown, 33}, {Ev::KeyChar, 65569}}},
      {GLFW_KEY_BACKSPACE, GLFW_PRESS, {{Ev::KeyDown, 8}, {Ev::KeyChar, 8}}},
      {GLFW_KEY_ENTER, GLFW_PRESS, {{Ev::KeyDown, 13}, {Ev::KeyChar, 13}}},
      {GLFW_KEY_ESCAPE, GLFW_PRESS, {{Ev::KeyDown, 27}, {Ev::KeyChar, 27}}},
      {GLFW_KEY_DELETE, GLFW_REPEAT, {{Ev::KeyDown, 46}, {Ev::KeyChar, 127}}},
      {GLFW_KEY_DELETE, GLFW_RELEASE, {{Ev::KeyUp, 46}}},
      {GLFW_KEY_A, GLFW_PRESS, {{Ev::KeyDown, 65}}},
      {GLFW_KEY_7, GLFW_PRESS, {{Ev::KeyDown, 55}}},
      {GLFW_KEY_GRAVE_ACCENT, GLFW_PRESS, {{Ev::KeyDown, 192}}},
      {GLFW_KEY_APOSTROPHE, GLFW_PRESS, {{Ev::KeyDown, 222}}},
      {GLFW_KEY_SEMICOLON, GLFW_PRESS, {{Ev::KeyDown, 186}}},
      {GLFW_KEY_RIGHT_BRACKET, GLFW_PRESS, {{Ev::KeyDown, 221}}},
      {GLFW_KEY_LEFT_SHIFT, GLFW_PRESS, {{Ev::KeyDown, 16}}},
      {GLFW_KEY_RIGHT_SHIFT, GLFW_PRESS, {{Ev::KeyDown, 16}}},
      {GLFW_KEY_RIGHT_CONTROL, GLFW_PRESS, {{Ev::KeyDown, 17}}},
      {GLFW_KEY_F1, GLFW_PRESS, {{Ev::KeyDown, 112}}},
      {GLFW_KEY_F12, GLFW_PRESS, {{Ev::KeyDown, 123}}},
      {GLFW_KEY_KP_0, GLFW_PRESS, {{Ev::KeyDown, 96}}},
      {GLFW_KEY_KP_9, GLFW_PRESS, {{Ev::KeyDown, 105}}},
      {GLFW_KEY_KP_MULTIPLY, GLFW_PRESS, {{Ev::KeyDown, 106}}},
      {GLFW_KEY_KP_SUBTRACT, GLFW_PRESS, {{Ev::KeyDown, 109}}},
      {GLFW_KEY_KP_DECIMAL, GLFW_PRESS, {{Ev::KeyDown, 110}}},
      {GLFW_KEY_KP_DIVIDE, GLFW_PRESS, {{Ev::KeyDown, 111}}},
      // Keys without a code say nothing at all.
      {GLFW_KEY_LEFT_ALT, GLFW_PRESS, {}},
      {GLFW_KEY_RIGHT_ALT, GLFW_PRESS, {}},
      {GLFW_KEY_KP_ENTER, GLFW_PRESS, {}},
      {GLFW_KEY_KP_EQUAL, GLFW_PRESS, {}},
      {GLFW_KEY_CAPS_LOCK, GLFW_PRESS, {}},
      {GLFW_KEY_PAUSE, GLFW_PRESS, {}},
      {GLFW_KEY_LEFT_SUPER, GLFW_PRESS, {}},
      {GLFW_KEY_F13, GLFW_PRESS, {}},
      {GLFW_KEY_WORLD_1, GLFW_PRESS, {}},
      {GLFW_KEY_UNKNOWN, GLFW_PRESS, {}},
      {GLFW_KEY_A, 7, {}},  // an action that is neither press, repeat nor release
  };
  // A new host for each case keeps each log limited to that case's events.
  for (const KeyCase& c : cases) {
    RecordingHost host;
    OnKey(&host, c.glfwKey, c.action);
    EXPECT_EQ(host.events, c.expected) << "GLFW key " << c.glfwKey << " action " << c.action;
  }
}

// Coordinates lose their fractions, so 12.75 and 30.5 arrive as 12 and 30. A move carries data -1,
// the middle button reports 2, and button 4 sends nothing in either direction. OnChar passes a
// code above 0xFFFF through unchanged.
TEST(KeyCallbackTest, MouseButtonsAndMovesBecomeMouseEvents) {
  RecordingHost host;
  vt_window_OnMousePos(&host, 12.75, 30.5);
  OnMouseButton(&host, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 12.75, 30.5);
  OnMouseButton(&host, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 14, 31);
  OnMouseButton(&host, GLFW_MOUSE_BUTTON_4, GLFW_PRESS, 14, 31);
  OnMouseButton(&host, GLFW_MOUSE_BUTTON_4, GLFW_RELEASE, 14, 31);
  vt_window_OnChar(&host, 0x1F600);
  const Events expected = {
      {Ev::MouseMove, -1, 12, 30},
      {Ev::MouseDown, 0, 12, 30},
      {Ev::MouseUp, 2, 14, 31},
      {Ev::KeyChar, 0x1F600},
  };
  EXPECT_EQ(host.events, expected);
}

// Callbacks feeding a real input device, as the delegate does.
class CallbacksIntoDeviceTest : public ::testing::Test {
 protected:
  // device is declared before host so it is built first and destroyed last, outliving the host
  // that keeps a pointer to it.
  c_InputDevice device;
  RecordingHost host{&device};
};

// Each repeat adds another character, giving three in all, but Delete never goes up between them,
// so it counts one hit.
TEST_F(CallbacksIntoDeviceTest, HeldDeleteRepeatsItsCharacterButNotItsHit) {
  OnKey(&host, GLFW_KEY_DELETE, GLFW_PRESS);
  OnKey(&host, GLFW_KEY_DELETE, GLFW_REPEAT);
  OnKey(&host, GLFW_KEY_DELETE, GLFW_REPEAT);
  EXPECT_TRUE(device.p_KeyDown(vt_keys::Delete));
  EXPECT_EQ(device.p_KeyHit(vt_keys::Delete), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(device.p_GetChar(), 127);
  EXPECT_EQ(device.p_GetChar(), 0);
}

// Each key is held, counts one hit and types exactly one character, after which the queue reads 0.
TEST_F(CallbacksIntoDeviceTest, EditingKeysAreHeldHitAndTyped) {
  const struct {
    int glfwKey, code, character;
  } cases[] = {{GLFW_KEY_BACKSPACE, vt_keys::Backspace, 8},
               {GLFW_KEY_LEFT, vt_keys::Left, 65573},
               {GLFW_KEY_DELETE, vt_keys::Delete, 127}};
  for (const auto& c : cases) {
    OnKey(&host, c.glfwKey, GLFW_PRESS);
    EXPECT_TRUE(device.p_KeyDown(c.code)) << c.code;
    EXPECT_EQ(device.p_KeyHit(c.code), 1) << c.code;
    EXPECT_EQ(device.p_GetChar(), c.character) << c.code;
    EXPECT_EQ(device.p_GetChar(), 0) << c.code;
  }
}

// The second Shift press adds no hit because the shared code is already down. Releasing the left
// key alone clears the code even though the right one was never released.
TEST_F(CallbacksIntoDeviceTest, BothShiftsShareOneCode) {
  OnKey(&host, GLFW_KEY_LEFT_SHIFT, GLFW_PRESS);
  OnKey(&host, GLFW_KEY_RIGHT_SHIFT, GLFW_PRESS);
  EXPECT_EQ(device.p_KeyHit(vt_keys::Shift), 1);
  OnKey(&host, GLFW_KEY_LEFT_SHIFT, GLFW_RELEASE);
  EXPECT_FALSE(device.p_KeyDown(vt_keys::Shift)) << "releasing either Shift releases its one code";
}

// Button 4 sends no event, so no key code is held, no hit is queued and the pointer stays at 0.
TEST_F(CallbacksIntoDeviceTest, FourthMouseButtonChangesNothing) {
  OnMouseButton(&host, GLFW_MOUSE_BUTTON_4, GLFW_PRESS, 50, 60);
  for (int code = 1; code < 512; ++code) EXPECT_FALSE(device.p_KeyDown(code)) << code;
  EXPECT_EQ(device.keyHitPut, 0);
  EXPECT_EQ(device.p_MouseX(), 0);
}

}  // namespace
