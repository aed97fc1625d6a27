// Pieces shared by the menu and its overlays: the control actions they read,
// their sounds and image slots, and the spinning cog button.
#pragma once

#include <initializer_list>

#include "game/core/actions.h"
#include "game/core/my_app.h"
#include "game/core/asset_table.h"

namespace overlay {

// Frames of the icons image.
constexpr int IconQuit = 1;
constexpr int IconPlay = 3;
constexpr int IconRing = 6;

// Whether any of players 0..3 holds any of the actions.
inline bool AnyHeld(c_MyApp& app, std::initializer_list<int> actions) {
  for (int action : actions) {
    if (app.p_PlayKeyAll(action, 1) != 0) return true;
  }
  return false;
}

// Closes a box (clears its open flag) on a tap or on a confirm key (A, B or
// F), each behind its own latch, with the box sound.
inline void CloseOnTapOrKey(c_MyApp& app, int& openFlag) {
  if (app.pointerDown > 0 && app.touchLatch == 0) {
    app.touchLatch = 1;
    openFlag = 0;
    app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  }
  if (app.keyLatch == 0 && AnyHeld(app, {vt_actions::ButtonA, vt_actions::ButtonB, vt_actions::ButtonF})) {
    app.keyLatch = 1;
    openFlag = 0;
    app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  }
}

// The cog of the options item and buttons: three layers of the buttons image
// turning at different speeds with cogAngle, drawn at the current size and
// colour. Returns the button hit test of the top layer.
inline int CogButton(c_MyApp& app, float x, float y) {
  app.p_SetRot(0.66f * app.cogAngle);
  app.p_DrawImg(vt_assets::ButtonsSlot, x, y, 8);
  app.p_SetRot(-0.33f * app.cogAngle);
  app.p_DrawImg(vt_assets::ButtonsSlot, x, y, 9);
  app.p_SetRot(-app.cogAngle);
  const int hit = app.p_Button(vt_assets::ButtonsSlot, x, y, 10);
  app.p_SetRot(0);
  return hit;
}

}  // namespace overlay
