// Window events turned into host events. The host's window receiver
// forwards each event here; these functions add the characters that keys
// type, keep to the three mouse buttons and whole pixels, and call the
// host's KeyEvent and MouseEvent.
#pragma once

#include "host/window_system.h"

class VtGame;

// key: a key code, 0 for a key that has none.
void vt_window_OnKey(VtGame* host, int key, VtKeyAction action);
void vt_window_OnChar(VtGame* host, unsigned codepoint);
// x, y: the mouse position at the time of the button event, window pixels.
void vt_window_OnMouseButton(VtGame* host, int button, VtKeyAction action, double x, double y);
void vt_window_OnMousePos(VtGame* host, double x, double y);
