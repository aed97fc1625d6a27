// The steering bot at the keyboard: it holds the arrow key the bot decides
// on, pressing and releasing it through the host's key events as the
// window's key callbacks deliver them.
#pragma once

#include "game/sim/steering_bot.h"

class VtGame;

class c_BotAtKeyboard {
 public:
  explicit c_BotAtKeyboard(VtGame& host) : host(host) {}

  // Decides, then presses or releases keys for the next update.
  void p_Steer(const c_MyApp& app);
  // Lets go of the held key.
  void p_Release();
  // Lets go and forgets the plan: a new game needs a new plan.
  void p_Reset();

 private:
  VtGame& host;
  c_SteeringBot bot;
  int held = 0;  // -1 left, 0 none, 1 right
};
