// Module globals of the game. Start values (and the random generator's) are
// given by vtInitGame before the application object is created.
#pragma once

#include "base/vantel_types.h"

// Value that marks a missing value: an optional float parameter left out,
// the coordinates of a touch that is up, the rectangle kind of a draw record.
constexpr float vt_Brakkel_Missing = -3717.0f;
// Kind of a draw record that holds an ellipse.
constexpr float vt_Brakkel_EllipseKind = -3716.0f;

extern float vt_Brakkel_rawscrw;  // nominal virtual screen width, 640
extern float vt_Brakkel_rawscrh;  // nominal virtual screen height, 480
extern float vt_Brakkel_jscrw;    // current virtual screen width, set by every render
extern float vt_Brakkel_jscrh;    // current virtual screen height, set by every render
extern float vt_Brakkel_overscan; // device pixels kept free on every side
extern int vt_Brakkel_isOuya;
extern int vt_Brakkel_HasMusic;
extern int vt_Brakkel_HasMusicStream;
extern int vt_Brakkel_DebugMode;
extern int vt_Brakkel_iCadeControls;
extern int vt_Brakkel_OnScreenControls;
extern int vt_Brakkel_AccelerometerControls;
// The 49 lines of the credits box.
extern Array<String> vt_Brakkel_CreditText;

// Gives the globals above their start values (the game's share of vtInit).
void vt_Brakkel_SetStartValues();
