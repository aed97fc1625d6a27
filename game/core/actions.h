// Control actions, as p_PlayKey tests them; the virtual keys that on-screen
// controls, the iCade cabinet and the back key hold; the players, each with
// a joystick of their own.
#pragma once

constexpr int ActionUp = 0;
constexpr int ActionLeft = 3;
constexpr int ActionRight = 5;
constexpr int ActionDown = 8;
constexpr int ActionButtonA = 10;
constexpr int ActionButtonB = 11;
constexpr int ActionButtonC = 12;
constexpr int ActionButtonD = 13;
constexpr int ActionButtonE = 14;
constexpr int ActionButtonF = 15;
constexpr int ActionBack = 99;

// virtualKeys 0..18 are the on-screen and iCade holds, indexed by action;
// 16 and 17 are two iCade buttons that go back; 19 is the back key.
constexpr int VirtualICadeBack1 = 16;
constexpr int VirtualICadeBack2 = 17;
constexpr int VirtualHoldCount = 19;
constexpr int VirtualBackKey = 19;
constexpr int VirtualKeyCount = VirtualBackKey + 1;

constexpr int Players = 4;
