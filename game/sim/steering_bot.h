// A steering player for headless games. It plays as a person would with the
// arrow keys: at every take-off it imagines where each steering aim would
// carry the ball, by the game's own ball rules and its knowledge of how the
// keys ramp the steering, and aims for the highest safe landing that still
// leaves a way on.
#pragma once

class c_MyApp;

// The ball and the steering ramp as the bot imagines them.
struct c_BallModel {
  float column = 8;
  float row = 0;
  float offset = 0;
  float speed = 0;
  float ramp = 0;  // the keyboard's steering ramp, -1..1
  float best = 0;  // the height that counts as progress

  float X() const { return column + offset; }
};

// Where one imagined flight ends.
struct c_FlightEnd {
  enum Kind { Landed, Died, LeftTower, TooLong };
  Kind kind = TooLong;
  int row = 0;  // the row the ball lands at (it rests above the solid cell)
  int gems = 0;       // gems collected on the way
  int gemCells[8] = {};  // which ones, so each counts once
  c_BallModel after;  // the ball just after the landing update

  void Collect(int cell);
};

// One way to steer a flight: keys released for `wait` updates, then the ball
// brought to `aim`. Waiting lets it rise past a spike before moving across.
struct c_AimPlan {
  float aim = 8;
  int wait = 0;
};

class c_SteeringBot {
 public:
  // Which steering key to hold for the next update: -1 left, 0 none, 1 right.
  int p_Decide(const c_MyApp& app);

  // The imagined flight from ball by the plan, until it lands, dies or leaves
  // the tower. Public so that its agreement with the game can be checked.
  static c_FlightEnd p_Fly(const c_MyApp& app, c_BallModel ball, c_AimPlan plan);
  // The key the bot holds to bring the ball to aim.
  static int p_KeyToward(const c_BallModel& ball, float aim);
  // One imagined update of the ball with that key held; returns whether the
  // flight ended and fills end when it did.
  static bool p_Step(const c_MyApp& app, c_BallModel& ball, int key, c_FlightEnd& end);

 private:
  // Chooses the plan for the flight that starts at ball.
  static c_AimPlan ChoosePlan(const c_MyApp& app, const c_BallModel& ball);
  // How good the best flight from a landing is (for looking one bounce further).
  static double BestFollowUp(const c_MyApp& app, const c_BallModel& ball);
  // From a place where no single bounce climbs, searches bounce by bounce
  // for a way to climb; gives the plan for the first flight of it.
  static bool FindWayUp(const c_MyApp& app, const c_BallModel& ball, c_AimPlan& first);

  c_AimPlan plan;
  bool havePlan = false;
  c_FlightEnd expected;
};

// The ball record and the steering ramp of a running game, as a model.
c_BallModel vt_sim_BallOf(const c_MyApp& app);
