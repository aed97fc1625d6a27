/*
 * Checks the input device through the global vt_input_ query functions. Each test installs the
 * fixture's c_InputDevice as the current device, drives it with key, mouse and touch events, and
 * reads back held state, hit counts, positions and typed characters. p_EndUpdate is the update
 * boundary: hits and unread characters recorded before it read as zero afterwards, while held keys
 * stay held. The last test swaps in a device built on a VtGame host to see the keyboard switch
 * reach that host.
 */
#include "input/input_device.h"

#include <gtest/gtest.h>

#include <climits>

#include "host/vt_game.h"

namespace {

using Ev = c_VtGameEvent;

class InputDeviceTest : public ::testing::Test {
 protected:
  // TearDown unregisters the device so the global queries are not left with this fixture's device
  // once it is destroyed.
  void SetUp() override { vt_input_SetInputDevice(&device); }
  void TearDown() override { vt_input_SetInputDevice(nullptr); }

  // Press, Release and Type feed p_KeyEvent with KeyDown, KeyUp and KeyChar, the same path a host
  // uses.
  void Press(int code) { device.p_KeyEvent(Ev::KeyDown, code); }
  void Release(int code) { device.p_KeyEvent(Ev::KeyUp, code); }
  void Type(int character) { device.p_KeyEvent(Ev::KeyChar, character); }

  c_InputDevice device;
};

// A hit counts each press that follows a release within one update. B pressed, released and
// pressed gives 2, while C pressed three times with no release gives 1.
TEST_F(InputDeviceTest, PressesBetweenUpdatesAreCountedOnceEach) {
  Press(vt_keys::LetterA);
  Release(vt_keys::LetterA);
  EXPECT_FALSE(vt_input_KeyDown(vt_keys::LetterA));
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterA), 1);

  Press(vt_keys::LetterB);
  Release(vt_keys::LetterB);
  Press(vt_keys::LetterB);
  EXPECT_TRUE(vt_input_KeyDown(vt_keys::LetterB));
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterB), 2);

  // Auto-repeat of a held key: more presses without a release.
  Press(vt_keys::LetterC);
  Press(vt_keys::LetterC);
  Press(vt_keys::LetterC);
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterC), 1);

  // Ending the update clears every hit count to 0 but leaves C held, so a further press of C still
  // adds no hit.
  device.p_EndUpdate();
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterA), 0);
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterB), 0);
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterC), 0);
  EXPECT_TRUE(vt_input_KeyDown(vt_keys::LetterC));
  Press(vt_keys::LetterC);
  EXPECT_EQ(vt_input_KeyHit(vt_keys::LetterC), 0) << "a repeat in a later update is still no hit";
}

// Mouse button 0 and touch 0 are reported under the same state. A mouse-down sets MouseLeft and
// Touches together, and a touch-down sets MouseDown(0) and MouseX.
TEST_F(InputDeviceTest, LeftMouseButtonAndFirstTouchAreOneInput) {
  device.p_MouseEvent(Ev::MouseDown, 0, 5, 6);
  EXPECT_TRUE(vt_input_MouseDown(0));
  EXPECT_TRUE(vt_input_KeyDown(vt_keys::MouseLeft));
  EXPECT_TRUE(vt_input_TouchDown(0));
  EXPECT_TRUE(vt_input_KeyDown(vt_keys::Touches));
  EXPECT_EQ(vt_input_MouseHit(0), 1);
  EXPECT_EQ(vt_input_KeyHit(vt_keys::Touches), 1);
  device.p_MouseEvent(Ev::MouseUp, 0, 5, 6);
  EXPECT_FALSE(vt_input_KeyDown(vt_keys::MouseLeft));
  EXPECT_FALSE(vt_input_KeyDown(vt_keys::Touches));

  // The update is ended first so the MouseHit of 1 below comes from the touch and not from the
  // earlier click.
  device.p_EndUpdate();
  device.p_TouchEvent(Ev::TouchDown, 0, 7, 8);
  EXPECT_TRUE(vt_input_MouseDown(0));
  EXPECT_EQ(vt_input_MouseHit(0), 1);
  EXPECT_EQ(vt_input_MouseX(), 7);
  device.p_TouchEvent(Ev::TouchUp, 0, 7, 8);
  EXPECT_FALSE(vt_input_MouseDown(0));

  // Button 1 lands on MouseLeft + 1, but no button other than 0 feeds a touch slot.
  device.p_MouseEvent(Ev::MouseDown, 1, 5, 6);
  EXPECT_TRUE(vt_input_KeyDown(vt_keys::MouseLeft + 1));
  EXPECT_FALSE(vt_input_KeyDown(vt_keys::Touches + 1)) << "only the left button is a touch";
}

// The release at (99, 98) does not move the pointer, so the position stays at the last move, (30,
// 40), for the mouse and for touch 0.
TEST_F(InputDeviceTest, PositionAfterReleaseIsTheLastMove) {
  device.p_MouseEvent(Ev::MouseDown, 0, 10, 20);
  device.p_MouseEvent(Ev::MouseMove, -1, 30, 40);
  device.p_MouseEvent(Ev::MouseUp, 0, 99, 98);
  EXPECT_EQ(vt_input_MouseX(), 30);
  EXPECT_EQ(vt_input_MouseY(), 40);
  EXPECT_EQ(vt_input_TouchX(0), 30);
  EXPECT_EQ(vt_input_TouchY(0), 40);

  // A move of touch 3 updates only that touch; the mouse position follows touch 0 alone.
  device.p_TouchEvent(Ev::TouchMove, 3, 50, 60);
  EXPECT_EQ(vt_input_TouchX(3), 50);
  EXPECT_EQ(vt_input_MouseX(), 30) << "only touch 0 moves the mouse";
}

// Every code from Digit0 to LetterW is pressed once. All of them read as held, but only the first
// HitQueueLength codes get a hit of 1 and the rest read 0.
TEST_F(InputDeviceTest, HitsBeyondTheQueueAreLostButKeysStayHeld) {
  constexpr int First = vt_keys::Digit0, Last = vt_keys::LetterW;
  for (int code = First; code <= Last; ++code) Press(code);
  for (int code = First; code <= Last; ++code) {
    EXPECT_TRUE(vt_input_KeyDown(code)) << code;
    EXPECT_EQ(vt_input_KeyHit(code), code < First + c_InputDevice::HitQueueLength ? 1 : 0) << code;
  }
  // After the update the queue is empty, so a fresh press of Last records a hit again.
  device.p_EndUpdate();
  Release(Last);
  Press(Last);
  EXPECT_EQ(vt_input_KeyHit(Last), 1) << "the queue is empty again after the update";
}

// GetChar returns characters in the order they were typed and returns 0 once none are left.
TEST_F(InputDeviceTest, CharactersComeOutInOrderAndLastOneUpdate) {
  for (int c : {104, 105, 0x263A, 65573}) Type(c);
  EXPECT_EQ(vt_input_GetChar(), 104);
  EXPECT_EQ(vt_input_GetChar(), 105);
  EXPECT_EQ(vt_input_GetChar(), 0x263A);
  EXPECT_EQ(vt_input_GetChar(), 65573);
  EXPECT_EQ(vt_input_GetChar(), 0);

  Type(120);
  Type(121);
  device.p_EndUpdate();
  EXPECT_EQ(vt_input_GetChar(), 0) << "unread characters are gone after the update";

  // Forty characters, 65 through 104, are typed. Only the first 32 (65 through 96) come back, and
  // the rest are never stored.
  for (int i = 0; i < 40; ++i) Type(65 + i);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(vt_input_GetChar(), 65 + i);
  EXPECT_EQ(vt_input_GetChar(), 0) << "characters beyond 32 are dropped";
}

// Every key code from 0 to 511, all 32 touches and all joystick axes are set first. An
// out-of-range query that landed on any real slot would then read true or nonzero instead of the
// false or 0 the test expects. Code 0 itself is treated as out of range despite being pressed.
TEST_F(InputDeviceTest, OutOfRangeQueriesReadFalseOrZero) {
  for (int code = 0; code < 512; ++code) Press(code);
  for (int i = 0; i < 32; ++i) device.p_TouchEvent(Ev::TouchMove, i, 1, 1);
  for (c_JoyState* joy : device.joyStates) joy->joyX[0] = joy->joyX[1] = joy->joyY[0] = joy->joyY[1] = 1;

  for (int code : {0, -1, 512, INT_MAX, INT_MIN}) {
    EXPECT_FALSE(vt_input_KeyDown(code)) << code;
    EXPECT_EQ(vt_input_KeyHit(code), 0) << code;
  }
  for (int button : {-1, 511, INT_MAX}) {
    EXPECT_FALSE(vt_input_MouseDown(button)) << button;
    EXPECT_EQ(vt_input_MouseHit(button), 0) << button;
  }
  for (int index : {-384, 128, INT_MAX}) EXPECT_FALSE(vt_input_TouchDown(index)) << index;
  for (int index : {-1, 32, INT_MIN}) {
    EXPECT_EQ(vt_input_TouchX(index), 0) << index;
    EXPECT_EQ(vt_input_TouchY(index), 0) << index;
  }
  for (auto [button, unit] : {std::pair{-256, 0}, {256, 0}, {0, 8}, {INT_MAX, INT_MAX}, {0, INT_MIN}}) {
    EXPECT_FALSE(vt_input_JoyDown(button, unit)) << button << "," << unit;
    EXPECT_EQ(vt_input_JoyHit(button, unit), 0) << button << "," << unit;
  }
  for (auto [index, unit] : {std::pair{2, 0}, {-1, 0}, {0, 4}, {0, -1}}) {
    EXPECT_EQ(vt_input_JoyX(index, unit), 0) << index << "," << unit;
    EXPECT_EQ(vt_input_JoyY(index, unit), 0) << index << "," << unit;
  }
  // Out-of-range events record nothing; touch 32 must not pose as code 416.
  device.p_EndUpdate();
  // The loop above left Back held. Releasing it first lets the final check see whether any of the
  // out-of-range events pressed it again.
  Release(vt_keys::Back);
  device.p_KeyEvent(Ev::KeyDown, 512);
  device.p_KeyEvent(Ev::KeyDown, -1);
  device.p_TouchEvent(Ev::TouchDown, 32, 2, 2);
  device.p_PutKeyHit(9999);
  // The direct p_PutKeyHit with code 9999 and the three events above leave keyHitPut at 0, so no
  // hit was queued.
  EXPECT_EQ(device.keyHitPut, 0);
  EXPECT_FALSE(vt_input_KeyDown(vt_keys::Back));
}

// A device built on a host passes the keyboard switch through. Each call returns 1, and the host's
// KeyboardEnabled follows it.
TEST_F(InputDeviceTest, KeyboardSwitchReachesTheHost) {
  VtGame host;
  c_InputDevice hosted(&host);
  vt_input_SetInputDevice(&hosted);
  EXPECT_EQ(vt_input_EnableKeyboard(), 1);
  EXPECT_TRUE(host.KeyboardEnabled());
  EXPECT_EQ(vt_input_DisableKeyboard(), 1);
  EXPECT_FALSE(host.KeyboardEnabled());
  // The fixture device is put back before host and hosted go out of scope, so TearDown unregisters
  // a live device.
  vt_input_SetInputDevice(&device);
}

}  // namespace
