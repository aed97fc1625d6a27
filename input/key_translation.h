// The characters some keys type, besides the characters of the keyboard.
#pragma once

// The character a key code types, or 0.
int KeyToChar(int code);
