// Translation of GLFW 3 key identifiers to the game's key codes, and the
// characters some keys type.
#pragma once

// The key code for a GLFW 3 key identifier, or 0 when the key is ignored.
int TransKey(int glfwKey);
// The character a translated key code types, or 0.
int KeyToChar(int code);
