// Control actions, as p_PlayKey tests them; the virtual keys that on-screen
// controls, the iCade cabinet and the back key hold; the players, each with
// a joystick of their own.
#pragma once

namespace vt_actions {

constexpr int Up = 0;
constexpr int Left = 3;
constexpr int Right = 5;
constexpr int Down = 8;
constexpr int ButtonA = 10;
constexpr int ButtonB = 11;
constexpr int ButtonC = 12;
constexpr int ButtonD = 13;
constexpr int ButtonE = 14;
constexpr int ButtonF = 15;
constexpr int Back = 99;

// virtualKeys 0..18 are the on-screen and iCade holds, indexed by action;
// 16 and 17 are two iCade buttons that go back; 19 is the back key.
constexpr int VirtualICadeBack1 = 16;
constexpr int VirtualICadeBack2 = 17;
constexpr int VirtualHoldCount = 19;
constexpr int VirtualBackKey = 19;
constexpr int VirtualKeyCount = VirtualBackKey + 1;

constexpr int Players = 4;

}  // namespace vt_actions
