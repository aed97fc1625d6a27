// The steering bot: imagined flights by the game's ball rules, and the choice
// of where to aim.

#include "game/sim/steering_bot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_set>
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
// Spikes closer than this (a little more than the game's reach) count as
// touched; gems only when surely within reach.
constexpr float SpikeReach = vt_ball::ContactReach + 0.02f;
constexpr float GemReach = vt_ball::ContactReach - 0.02f;
// Every flight of the game ends within a few dozen updates.
constexpr int LongestFlight = 400;
// The ball's centre stays within these bounds (columns 1 and 14 with at most
// 0.2 of a cell towards the wall).
constexpr float LeftmostAim = 0.8f;
constexpr float RightmostAim = 14.2f;
constexpr float AimStep = 0.2f;
constexpr float CoarseAimStep = 0.25f;
// How long a plan may keep the keys released before steering, in updates.
constexpr int Waits[] = {0, 6, 12};
// How many different landings are looked at one bounce further, at most.
constexpr int LookFurther = 12;
// How many flights the search for a way out of a dead end may imagine.
constexpr int EscapeBudget = 30000;

constexpr double Hopeless = -1e9;
// Worth of each row climbed, and about the best one bounce can do.
constexpr double Climbing = 10;
constexpr double BestClimb = 5 * Climbing;
// Worth of a landing that climbs nothing: safe, but a step towards a dead end.
constexpr double Standing = -50;
// How much the best next bounce counts beside this one.
constexpr double FollowUpWeight = 0.8;

// The keyboard ramp under the key (-1 left, 1 right, 0 none); the steering is the ramp.
float RampSteer(float& ramp, int key) {
  vt_ball_StepRamp(ramp, key < 0, key > 0);
  return ramp;
}

// Where the ball comes to rest, relative to now, if the keys are released.
float DriftWhenReleased(float ramp) {
  float drift = 0;
  while (ramp != 0) drift += RampSteer(ramp, 0) * vt_ball::SteerRate;
  return drift;
}

bool Near(float a, float b, float reach) { return std::fabs(a - b) < reach; }

// Whether a spike is within reach of the ball; gems within reach are collected.
bool TouchesSpike(const Array<float>& cells, float x, float row, c_FlightEnd& end) {
  bool spike = false;
  int firstColumn = std::max(0, static_cast<int>(std::ceil(x - SpikeReach)));
  int lastColumn = std::min(vt_tower::Columns - 1, static_cast<int>(std::floor(x + SpikeReach)));
  int firstRow = std::max(0, static_cast<int>(std::ceil(row - SpikeReach)));
  int lastRow = std::min(vt_tower::BottomRow - 1, static_cast<int>(std::floor(row + SpikeReach)));
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      float v = cells[CellIndex(r, c)];
      if (vt_tower::IsSpike(v)) spike = true;
      if (v == vt_tower::Gem && Near(c, x, GemReach) && Near(r, row, GemReach)) end.Collect(CellIndex(r, c));
    }
  }
  return spike;
}

bool Climbs(const c_FlightEnd& end, float bestBefore) {
  return end.kind == c_FlightEnd::LeftTower || (end.kind == c_FlightEnd::Landed && end.row < bestBefore);
}

// Higher landings are worth more; leaving the tower is best of all.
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
  double gems = end.gems;
  if (end.row < bestBefore) return Climbing * (bestBefore - end.row) + gems;
  return Standing - (end.row - bestBefore) + gems;
}

// Landings that leave the ball in nearly the same state lead on alike.
long long LandingKey(const c_FlightEnd& end) {
  long long x = std::lround(end.after.X() * 16);
  long long ramp = std::lround(end.after.ramp * 20) + 32;
  return (static_cast<long long>(end.row) * 1024 + x) * 64 + ramp;
}

std::vector<float> Aims(float step) {
  std::vector<float> aims;
  for (float a = LeftmostAim; a <= RightmostAim + 1e-3f; a += step) aims.push_back(a);
  return aims;
}

struct Option {
  c_AimPlan plan;
  c_FlightEnd end;
  double worth = Hopeless;
};

// Imagined flights for every aim on a grid, first straight away; when none of
// them climbs, also after waiting a while.
std::vector<Option> Options(const c_MyApp& app, const c_BallModel& ball, float aimStep) {
  std::vector<Option> options;
  bool climbing = false;
  for (int wait : Waits) {
    if (climbing) break;
    for (float aim : Aims(aimStep)) {
      Option option;
      option.plan = {aim, wait};
      option.end = c_SteeringBot::p_Fly(app, ball, option.plan);
      option.worth = Worth(option.end, ball.best);
      climbing = climbing || Climbs(option.end, ball.best);
      options.push_back(option);
    }
  }
  return options;
}

}  // namespace

void c_FlightEnd::Collect(int cell) {
  for (int i = 0; i < gems && i < 8; ++i) {
    if (gemCells[i] == cell) return;
  }
  if (gems < 8) gemCells[gems] = cell;
  ++gems;
}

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
  if (TouchesSpike(app.cells, ball.X(), ball.row, end)) {
    end.kind = c_FlightEnd::Died;
    return true;
  }
  // The ground only matters inside the landing window.
  if (!landed && vt_ball_InLandingWindow(ball.row, ball.speed) &&
      vt_ball_Ground(app.cells, ball.column, ball.row, ball.offset) > 0) {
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
  if (vt_ball_LeftTower(ball.row)) {
    end.kind = c_FlightEnd::LeftTower;
    return true;
  }
  if (ball.row > ball.best + FallLimit) {
    end.kind = c_FlightEnd::Died;
    return true;
  }
  return false;
}

c_FlightEnd c_SteeringBot::p_Fly(const c_MyApp& app, c_BallModel ball, c_AimPlan plan) {
  c_FlightEnd end;
  for (int t = 0; t < LongestFlight; ++t) {
    int key = t < plan.wait ? 0 : p_KeyToward(ball, plan.aim);
    if (p_Step(app, ball, key, end)) return end;
  }
  end.kind = c_FlightEnd::TooLong;
  return end;
}

double c_SteeringBot::BestFollowUp(const c_MyApp& app, const c_BallModel& ball) {
  double best = Hopeless;
  for (const Option& option : Options(app, ball, CoarseAimStep)) best = std::max(best, option.worth);
  return best;
}

c_AimPlan c_SteeringBot::ChoosePlan(const c_MyApp& app, const c_BallModel& ball) {
  std::vector<Option> options = Options(app, ball, AimStep);
  // Prefer aims whose neighbours land the same way: small errors then do not matter.
  std::vector<double> worth(options.size());
  for (size_t i = 0; i < options.size(); ++i) {
    worth[i] = options[i].worth;
    if (worth[i] <= Hopeless) continue;
    for (size_t j = (i >= 3 ? i - 3 : 0); j < std::min(options.size(), i + 4); ++j) {
      const c_FlightEnd& other = options[j].end;
      if (j != i && options[j].plan.wait == options[i].plan.wait && other.kind == options[i].end.kind &&
          other.row == options[i].end.row)
        worth[i] += 0.05;
    }
  }
  // Look one bounce further, from the most promising landings down, so the
  // ball does not climb into a place it cannot leave.
  std::vector<size_t> order(options.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return worth[a] > worth[b]; });
  std::vector<std::pair<long long, double>> followUps;
  size_t chosen = order[0];
  double chosenWorth = Hopeless * 10;
  for (size_t i : order) {
    if (worth[i] <= Hopeless || worth[i] + FollowUpWeight * BestClimb < chosenWorth) break;
    if (followUps.size() >= static_cast<size_t>(LookFurther)) break;
    double total = worth[i];
    const c_FlightEnd& end = options[i].end;
    if (end.kind == c_FlightEnd::Landed) {
      long long key = LandingKey(end);
      auto known = std::find_if(followUps.begin(), followUps.end(), [&](const auto& f) { return f.first == key; });
      if (known == followUps.end()) {
        followUps.emplace_back(key, BestFollowUp(app, end.after));
        known = followUps.end() - 1;
      }
      total += FollowUpWeight * known->second;
    }
    if (total > chosenWorth) {
      chosen = i;
      chosenWorth = total;
    }
  }
  if (Climbs(options[chosen].end, ball.best) && chosenWorth > 0) return options[chosen].plan;
  // No good climb from here: look for a way out over several bounces.
  c_AimPlan way;
  if (FindWayUp(app, ball, way)) return way;
  return options[chosen].plan;
}

bool c_SteeringBot::FindWayUp(const c_MyApp& app, const c_BallModel& ball, c_AimPlan& first) {
  // Breadth first over safe landings, so the way found takes the fewest bounces.
  struct Node {
    c_BallModel ball;
    c_AimPlan first;
  };
  std::deque<Node> queue;
  std::unordered_set<long long> seen;
  queue.push_back({ball, {}});
  bool root = true;
  int flights = 0;
  std::vector<float> aims = Aims(CoarseAimStep);
  while (!queue.empty() && flights < EscapeBudget) {
    Node node = queue.front();
    queue.pop_front();
    for (int wait : Waits) {
      for (float aim : aims) {
        c_AimPlan plan{aim, wait};
        c_FlightEnd end = p_Fly(app, node.ball, plan);
        ++flights;
        c_AimPlan start = root ? plan : node.first;
        if (Climbs(end, ball.best) && (end.kind == c_FlightEnd::LeftTower || BestFollowUp(app, end.after) > Hopeless)) {
          first = start;
          return true;
        }
        if (end.kind != c_FlightEnd::Landed || !seen.insert(LandingKey(end)).second) continue;
        queue.push_back({end.after, start});
      }
    }
    root = false;
  }
  return false;
}

int c_SteeringBot::p_Decide(const c_MyApp& app) {
  if (app.dead != 0 || app.paused != 0 || app.introTimer > 0) {
    havePlan = false;
    return 0;
  }
  c_BallModel ball = vt_sim_BallOf(app);
  bool replan = !havePlan || app.player[vt_ball::Speed] == vt_ball::TakeOffSpeed;
  if (!replan) {
    c_FlightEnd now = p_Fly(app, ball, plan);
    replan = now.kind != expected.kind || now.row != expected.row;
  }
  if (replan) {
    plan = ChoosePlan(app, ball);
    expected = p_Fly(app, ball, plan);
    havePlan = true;
  }
  int key = plan.wait > 0 ? 0 : p_KeyToward(ball, plan.aim);
  if (plan.wait > 0) --plan.wait;
  return key;
}
