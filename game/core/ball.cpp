// The ball's motion, ground, landing and wall rules (see ball.h).

#include "game/core/ball.h"

#include <algorithm>
#include <cmath>

#include "game/core/tower.h"

bool vt_ball_Fall(float& row, float& speed) {
  // The position moves by the old speed before gravity is added, and speed is capped at
  // MaxFallSpeed; from the take-off speed of -0.36 the ball rises for 24 updates before speed
  // reaches 0.
  row = row + speed;
  speed = std::min(speed + vt_ball::Gravity, vt_ball::MaxFallSpeed);
  if (row <= vt_tower::StartRow) return false;
  // Passing the start row snaps the ball back onto it and relaunches it at TakeOffSpeed.
  row = vt_tower::StartRow;
  speed = vt_ball::TakeOffSpeed;
  return true;
}

namespace {

// Only rows 0..5116 are looked at: the floor below is handled by vt_ball_Fall.
int SolidAt(const Array<float>& cells, int row, int column) {
  // Cells outside the columns or at or below StartRow count as empty.
  if (column < 0 || column > vt_tower::Columns - 1 || row < 0 || row > vt_tower::StartRow - 1) return 0;
  return vt_tower::IsSolid(static_cast<int>(cells[vt_tower::CellIndex(row, column)])) ? 1 : 0;
}

}  // namespace

int vt_ball_Ground(const Array<float>& cells, float column, float row, float offset) {
  // The row under the ball: at row 4.3 the floor is 4, so row 5 is tested.
  int below = static_cast<int>(std::floor(row) + 1);
  int cx = static_cast<int>(std::floor(column));
  int ground = SolidAt(cells, below, cx);
  // Leaning more than a quarter cell adds the neighbour's cell, so the count runs from 0 to 2.
  if (offset < -0.25f) ground += SolidAt(cells, below, cx - 1);
  if (offset > 0.25f) ground += SolidAt(cells, below, cx + 1);
  return ground;
}

bool vt_ball_InLandingWindow(float row, float speed) {
  // Only the fraction of the row counts: a falling ball at 4.2 is in the window, one at 4.5 is
  // not.
  return speed > 0 && std::fmod(row, 1.0f) < vt_ball::LandingWindow;
}

bool vt_ball_Lands(float row, float speed, int ground) { return vt_ball_InLandingWindow(row, speed) && ground > 0; }

void vt_ball_KeepInside(float& column, float& offset) {
  if (offset < -0.5f && column > 1) {
    offset = offset + 1;
    column = column - 1;
  }
  // Only column 1 clamps the left side; the return skips the right-hand checks, which cannot apply
  // to a negative offset.
  if (offset < -0.2f && column == 1) {
    offset = -0.2f;
    return;
  }
  if (offset > 0.5f && column < 14) {
    offset = offset - 1;
    column = column + 1;
  }
  if (offset > 0.2f && column == 14) offset = 0.2f;
}

namespace {

// Pushes the ramp toward -1 while its key is held; once released, a negative
// ramp relaxes toward 0. RampUp is the mirror image.
bool RampDown(bool held, float& ramp) {
  if (held) {
    ramp -= vt_ball::RampPush;
    return true;
  }
  if (ramp < 0) {
    ramp = std::min(ramp + vt_ball::RampRelax, 0.0f);
    return true;
  }
  return false;
}

bool RampUp(bool held, float& ramp) {
  if (held) {
    ramp += vt_ball::RampPush;
    return true;
  }
  if (ramp > 0) {
    ramp = std::max(ramp - vt_ball::RampRelax, 0.0f);
    return true;
  }
  return false;
}

}  // namespace

bool vt_ball_StepRamp(float& ramp, bool lessHeld, bool moreHeld) {
  const bool down = RampDown(lessHeld, ramp);
  const bool up = RampUp(moreHeld, ramp);
  // The clamp comes after both steps: holding more from 0.9 gives 1.05, then 1; holding both from
  // 0 gives -0.15, then 0.
  ramp = std::clamp(ramp, -1.0f, 1.0f);
  return down || up;
}
