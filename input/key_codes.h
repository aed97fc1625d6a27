// The key codes of the input device, one name per code: the keyboard keys the
// window system translates its platform's keys into, the mouse buttons, and
// the bases of the joystick-button and touch ranges.
#pragma once

namespace vt_keys {

constexpr int MouseLeft = 1;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Shift = 16;  // either Shift key
constexpr int Control = 17;  // either Control key
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
// Digit and letter keys carry their character code; digit n is Digit0 + n.
constexpr int Digit0 = 48;
constexpr int LetterA = 65;
constexpr int LetterB = 66;
constexpr int LetterC = 67;
constexpr int LetterD = 68;
constexpr int LetterE = 69;
constexpr int LetterF = 70;
constexpr int LetterG = 71;
constexpr int LetterH = 72;
constexpr int LetterI = 73;
constexpr int LetterJ = 74;
constexpr int LetterK = 75;
constexpr int LetterL = 76;
constexpr int LetterM = 77;
constexpr int LetterN = 78;
constexpr int LetterO = 79;
constexpr int LetterP = 80;
constexpr int LetterQ = 81;
constexpr int LetterR = 82;
constexpr int LetterS = 83;
constexpr int LetterT = 84;
constexpr int LetterU = 85;
constexpr int LetterV = 86;
constexpr int LetterW = 87;
constexpr int LetterX = 88;
constexpr int LetterY = 89;
constexpr int LetterZ = 90;
// Keypad digit n is Keypad0 + n.
constexpr int Keypad0 = 96;
constexpr int KeypadMultiply = 106;
constexpr int KeypadAdd = 107;
constexpr int KeypadSubtract = 109;
constexpr int KeypadDecimal = 110;
constexpr int KeypadDivide = 111;
// Function key Fn is F1 + n - 1, up to F12.
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F4 = 115;
constexpr int F11 = 122;
constexpr int F12 = 123;
constexpr int Semicolon = 186;
constexpr int Equal = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Grave = 192;
constexpr int LeftBracket = 219;
constexpr int Backslash = 220;
constexpr int RightBracket = 221;
constexpr int Apostrophe = 222;
// Joystick j's button b is JoystickButtons + 32 * j + b.
constexpr int JoystickButtons = 256;
// Touch point i is Touches + i; touch 0 and the left mouse button are one input.
constexpr int Touches = 384;
constexpr int Back = 416;
constexpr int Close = 432;

}  // namespace vt_keys
