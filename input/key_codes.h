// The key codes of the input device, named for the places that read or
// press particular keys.
#pragma once

namespace vt_keys {

constexpr int MouseLeft = 1;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int LetterN = 78;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F4 = 115;
constexpr int F11 = 122;
// Joystick j's button b is JoystickButtons + 32 * j + b.
constexpr int JoystickButtons = 256;
// Touch point i is Touches + i; touch 0 and the left mouse button are one input.
constexpr int Touches = 384;
constexpr int Back = 416;
constexpr int Close = 432;

}  // namespace vt_keys
