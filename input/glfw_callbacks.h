// Window events from GLFW 3 turned into host events. The host's window
// receiver forwards each GLFW callback here; these functions translate key
// identifiers, characters and mouse buttons and call the host's KeyEvent and
// MouseEvent.
#pragma once

class VtGame;

void vtGlfwOnKey(VtGame* host, int glfwKey, int action);
void vtGlfwOnChar(VtGame* host, unsigned codepoint);
// x, y: the mouse position at the time of the button event, window pixels.
void vtGlfwOnMouseButton(VtGame* host, int button, int action, double x, double y);
void vtGlfwOnMousePos(VtGame* host, double x, double y);
