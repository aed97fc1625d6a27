/*
 * Turns each bot decision into host key events, releasing the previous arrow before pressing a new
 * one, so at most one arrow is ever held.
 */
#include "game/sim/bot_at_keyboard.h"

#include "host/vt_game.h"
#include "input/key_codes.h"

namespace {
int ArrowKey(int direction) { return direction < 0 ? vt_keys::Left : vt_keys::Right; }
}  // namespace

void c_BotAtKeyboard::p_Steer(const c_MyApp& app) {
  const int key = bot.p_Decide(app);
  // An unchanged decision sends no events.
  if (key == held) return;
  p_Release();
  if (key != 0) host.KeyEvent(c_VtGameEvent::KeyDown, ArrowKey(key));
  held = key;
}

void c_BotAtKeyboard::p_Release() {
  if (held != 0) host.KeyEvent(c_VtGameEvent::KeyUp, ArrowKey(held));
  held = 0;
}

void c_BotAtKeyboard::p_Reset() {
  p_Release();
  bot = c_SteeringBot();
}
