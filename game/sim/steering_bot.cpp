// The steering bot: imagined flights by the game's ball rules, and the choice
// of where to aim.

#include "game/sim/steering_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/core/ball.h"
#include "game/core/my_app.h"
#include "game/core/tower.h"

namespace {

using vt_tower::CellIndex;

// The camera keeps the best height 85% down the play area, and a ball more
// than 32 pixels below the area dies: about 3.3 rows below the best height
// in every layout. The bot keeps a safety margin.
constexpr float FallLimit = 3.0f;
// Cells closer than this (a little more than the game's reach) count as touched.
constexpr float SafeReach = vt_ball::ContactReach + 0.02f;
// Every flight of the game ends within a few dozen updates.
constexpr int LongestFlight = 400;
// The ball's centre stays within these bounds (columns 1 and 14 with at most
// 0.2 of a cell towards the wall).
constexpr float LeftmostAim = 0.8f;
constexpr float RightmostAim = 14.2f;
constexpr float AimStep = 0.1f;
constexpr float FollowUpAimStep = 0.25f;
// How many of the best first flights are looked at one bounce further.
constexpr int LookFurther = 10;
constexpr double Hopeless = -1e9;

// The keyboard ramp: a held key adds 0.15 per update, a released one returns
// by 0.2 towards rest; the steering is the ramp.
float RampSteer(float& ramp, int key) {
  if (key < 0) ramp -= 0.15f;
  else if (ramp < 0) ramp = std::min(ramp + 0.2f, 0.0f);
  if (key > 0) ramp += 0.15f;
  else if (ramp > 0) ramp = std::max(ramp - 0.2f, 0.0f);
  ramp = std::clamp(ramp, -1.0f, 1.0f);
  return ramp;
}

// Where the ball comes to rest, relative to now, if the keys are released.
float DriftWhenReleased(float ramp) {
  float drift = 0;
  while (ramp != 0) drift += RampSteer(ramp, 0) * vt_ball::SteerRate;
  return drift;
}

struct Contact {
  bool spike = false;
  int gems = 0;
};

Contact Touching(const Array<float>& cells, float x, float row) {
  Contact out;
  int firstColumn = std::max(0, static_cast<int>(std::ceil(x - SafeReach)));
  int lastColumn = std::min(vt_tower::Columns - 1, static_cast<int>(std::floor(x + SafeReach)));
  int firstRow = std::max(0, static_cast<int>(std::ceil(row - SafeReach)));
  int lastRow = std::min(vt_tower::BottomRow - 1, static_cast<int>(std::floor(row + SafeReach)));
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      float v = cells[CellIndex(r, c)];
      if (vt_tower::IsSpike(v)) out.spike = true;
      if (v == vt_tower::Gem) ++out.gems;
    }
  }
  return out;
}

// Higher landings are worth more; leaving the tower is best of all. A landing
// no higher than before is allowed but poor.
double Worth(const c_FlightEnd& end, float bestBefore) {
  switch (end.kind) {
    case c_FlightEnd::LeftTower:
      return 1000;
    case c_FlightEnd::Died:
    case c_FlightEnd::TooLong:
      return Hopeless;
    case c_FlightEnd::Landed:
      break;
  }
  double gems = 2.0 * end.gems;
  if (end.row < bestBefore) return 10.0 * (bestBefore - end.row) + gems;
  return -5.0 - (end.row - bestBefore) + gems;
}

std::vector<float> Aims(float step) {
  std::vector<float> aims;
  for (float a = LeftmostAim; a <= RightmostAim + 1e-3f; a += step) aims.push_back(a);
  return aims;
}

bool SameLanding(const c_FlightEnd& a, const c_FlightEnd& b) {
  return a.kind == c_FlightEnd::Landed && b.kind == c_FlightEnd::Landed && a.row == b.row;
}

}  // namespace

c_BallModel vt_sim_BallOf(const c_MyApp& app) {
  c_BallModel ball;
  ball.column = app.player[vt_ball::Column];
  ball.row = app.player[vt_ball::Row];
  ball.offset = app.player[vt_ball::Offset];
  ball.speed = app.player[vt_ball::Speed];
  ball.best = app.player[vt_ball::Best];
  ball.ramp = app.rampX;
  return ball;
}

int c_SteeringBot::p_KeyToward(const c_BallModel& ball, float aim) {
  float rest = ball.X() + DriftWhenReleased(ball.ramp);
  if (aim > rest + 0.05f) return 1;
  if (aim < rest - 0.05f) return -1;
  return 0;
}

bool c_SteeringBot::p_Step(const c_MyApp& app, c_BallModel& ball, int key, c_FlightEnd& end) {
  float steer = RampSteer(ball.ramp, key);
  bool landed = vt_ball_Fall(ball.row, ball.speed);
  int ground = vt_ball_Ground(app.cells, ball.column, ball.row, ball.offset);
  Contact contact = Touching(app.cells, ball.X(), ball.row);
  end.gems += contact.gems;
  if (contact.spike) {
    end.kind = c_FlightEnd::Died;
    return true;
  }
  if (!landed && vt_ball_Lands(ball.row, ball.speed, ground)) {
    ball.speed = vt_ball::TakeOffSpeed;
    ball.row = std::floor(ball.row);
    landed = true;
  }
  ball.offset = ball.offset + steer * vt_ball::SteerRate;
  vt_ball_KeepInside(ball.column, ball.offset);
  if (landed) {
    end.kind = c_FlightEnd::Landed;
    end.row = static_cast<int>(ball.row);
    ball.best = std::min(ball.best, ball.row);
    end.after = ball;
    return true;
  }
  if (ball.row < -4) {
    end.kind = c_FlightEnd::LeftTower;
    return true;
  }
  if (ball.row > ball.best + FallLimit) {
    end.kind = c_FlightEnd::Died;
    return true;
  }
  return false;
}

c_FlightEnd c_SteeringBot::p_Fly(const c_MyApp& app, c_BallModel ball, float aim) {
  c_FlightEnd end;
  for (int t = 0; t < LongestFlight; ++t) {
    if (p_Step(app, ball, p_KeyToward(ball, aim), end)) return end;
  }
  end.kind = c_FlightEnd::TooLong;
  return end;
}

double c_SteeringBot::BestFollowUp(const c_MyApp& app, const c_BallModel& ball) {
  double best = Hopeless;
  for (float aim : Aims(FollowUpAimStep)) best = std::max(best, Worth(p_Fly(app, ball, aim), ball.best));
  return best;
}

float c_SteeringBot::ChooseAim(const c_MyApp& app, const c_BallModel& ball) const {
  std::vector<float> aims = Aims(AimStep);
  std::vector<c_FlightEnd> ends;
  std::vector<double> worth;
  for (float a : aims) {
    ends.push_back(p_Fly(app, ball, a));
    worth.push_back(Worth(ends.back(), ball.best));
  }
  // Prefer aims whose neighbours land the same way: small errors then do not matter.
  for (size_t i = 0; i < aims.size(); ++i) {
    if (worth[i] <= Hopeless) continue;
    for (size_t j = (i >= 3 ? i - 3 : 0); j < std::min(aims.size(), i + 4); ++j) {
      if (j != i && SameLanding(ends[i], ends[j])) worth[i] += 0.05;
    }
  }
  // Look one bounce further from the most promising landings, so the ball
  // does not climb into a place it cannot leave.
  std::vector<size_t> order(aims.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return worth[a] > worth[b]; });
  size_t chosen = order[0];
  double chosenWorth = Hopeless * 10;
  for (size_t k = 0; k < order.size() && k < static_cast<size_t>(LookFurther); ++k) {
    size_t i = order[k];
    double total = worth[i];
    if (ends[i].kind == c_FlightEnd::Landed) total += 0.8 * BestFollowUp(app, ends[i].after);
    if (total > chosenWorth) {
      chosen = i;
      chosenWorth = total;
    }
  }
  return aims[chosen];
}

int c_SteeringBot::p_Decide(const c_MyApp& app) {
  if (app.dead != 0 || app.paused != 0 || app.introTimer > 0) {
    haveAim = false;
    return 0;
  }
  c_BallModel ball = vt_sim_BallOf(app);
  bool plan = !haveAim || app.player[vt_ball::Speed] == vt_ball::TakeOffSpeed;
  if (!plan) {
    c_FlightEnd now = p_Fly(app, ball, aim);
    plan = now.kind != expected.kind || now.row != expected.row;
  }
  if (plan) {
    aim = ChooseAim(app, ball);
    expected = p_Fly(app, ball, aim);
    haveAim = true;
  }
  return p_KeyToward(ball, aim);
}
