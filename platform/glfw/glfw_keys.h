// GLFW 3's keys, actions and mouse buttons in the game's terms: the window
// system on GLFW delivers its events translated by these.
#pragma once

#include "host/window_system.h"

// The key code for a GLFW 3 key identifier, or 0 when the key is ignored.
int TransKey(int glfwKey);
// What a GLFW 3 key or mouse-button action is.
VtKeyAction vt_glfw_KeyAction(int glfwAction);
// A GLFW 3 mouse button as window events name it.
int vt_glfw_MouseButton(int glfwButton);
