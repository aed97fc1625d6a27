// The ball's own rules, in rows and columns: falling and the floor bounce, the
// ground under it, the landing test and the wall limits of steering. The play
// screen applies them to the ball record; a planner may apply them to copies.
#pragma once

#include "base/vantel_types.h"

namespace vt_ball {

// Indices of the ball record in c_MyApp::player.
constexpr int Column = 1;    // whole column 1..14
constexpr int Row = 2;       // vertical position in rows, growing downward
constexpr int Offset = 3;    // sideways offset within the column
constexpr int Speed = 4;     // rows per update, positive when falling
constexpr int Best = 7;      // smallest row bounced from on this tower
constexpr int ScreenX = 8;   // position on screen this update
constexpr int ScreenY = 9;
constexpr int Entering = 10;  // 1 until the ball is first seen in the play area

constexpr float TakeOffSpeed = -0.36f;
constexpr float Gravity = 0.015f;
constexpr float MaxFallSpeed = 0.3f;
// A falling ball lands when it is in the first part of a row above solid ground.
constexpr float LandingWindow = 0.35f;
// Sideways motion per update at full steer, in columns.
constexpr float SteerRate = 0.25f;
// A cell touches the ball when both distances are below this, in cells.
constexpr float ContactReach = 0.8f;
// A ball above this row has left the tower.
constexpr float LeftTowerRow = -4.0f;
// Keyboard steering ramps, per update: a held key pushes the ramp this far,
// a released one lets it relax this far towards rest.
constexpr float RampPush = 0.15f;
constexpr float RampRelax = 0.2f;

}  // namespace vt_ball

// One update of vertical motion. Below the start row the floor throws the
// ball back up; returns true when that happened.
bool vt_ball_Fall(float& row, float& speed);

// How many solid cells carry the ball: the one below its column, and the one
// below the neighbour column when it leans more than a quarter cell that way.
int vt_ball_Ground(const Array<float>& cells, float column, float row, float offset);

// Whether a ball at row with speed is falling through the landing window of a
// row, where solid ground below it would carry it.
bool vt_ball_InLandingWindow(float row, float speed);

// Whether a ball at row with speed lands on ground (a count from vt_ball_Ground).
bool vt_ball_Lands(float row, float speed, int ground);

// Whether the ball has climbed out of the top of the tower.
inline bool vt_ball_LeftTower(float row) { return row < vt_ball::LeftTowerRow; }

// One update of a keyboard steering ramp, kept within -1..1: the key for less
// is applied first, then the key for more, so holding both cancels step by
// step. Returns whether the ramp decides the steering this update (a key is
// held or the ramp is still relaxing).
bool vt_ball_StepRamp(float& ramp, bool lessHeld, bool moreHeld);

// Moves whole columns out of the offset and keeps the ball off the walls:
// columns 1 and 14 allow at most 0.2 of a cell towards the wall.
void vt_ball_KeepInside(float& column, float& offset);
