// The pause menu: a panel that drops down over paused play with the resume
// button in the middle, quit on the left and the options cog on the right,
// worked by pointer or by keys moving a highlight ring.

#include <cmath>

#include "game/frontend/overlay_parts.h"

using namespace overlay;

namespace {

constexpr int CursorQuit = -1;
constexpr int CursorResume = 0;
constexpr int CursorOptions = 1;
constexpr int SlideStep = 24;

void Resume(c_MyApp& app) {
  app.paused = 1;  // stays paused until the panel has slid out
  app.pauseOpen = -1;
  app.p_PlaySFX(SoundConfirm, 1, 0.5f, 0);
}

// Ends the game: the game-over sequence takes it back to the menu and the
// score is recorded there.
void Quit(c_MyApp& app) {
  app.paused = 0;
  app.pauseOpen = -1;
  app.pauseY = -64;
  app.dead = 1;
  app.p_PlaySFX(SoundConfirm, 0.5f, 0.5f, 0);
}

void MoveCursor(c_MyApp& app, int cursor, float rate) {
  app.pauseCursor = cursor;
  app.keyLatch = 1;
  app.p_PlaySFX(SoundConfirm, rate, 0.5f, 0);
}

// The buttons and the ring set only a colour: they keep the alpha of the
// panel's bottom band.
void Ring(c_MyApp& app, float x, float y) {
  app.p_SetSize(2.5f);
  app.p_SetCol(255, 255, 100);
  app.p_DrawImg(IconsImage, x, y, IconRing);
}

void Slide(c_MyApp& app, int y, float height) {
  if (app.pauseOpen == 1 && y < 0.5f * height) app.pauseY += SlideStep;
  if (app.pauseOpen != -1) return;
  if (y < -63) {
    app.paused = 0;
    return;
  }
  app.pauseY -= SlideStep;
  if (app.pauseY < -32) app.paused = 0;
}

void Panel(c_MyApp& app, float cx, float y) {
  if (app.landscape == 1) {
    app.p_SetCol(255, 255, 10, 0.6f);
    app.p_Rect(cx - 128, y - 64, 256, 8);
    app.p_SetCol(255, 150, 10, 0.7f);
    app.p_Rect(cx - 140, y - 52, 280, 104);
    app.p_SetCol(10, 150, 255, 0.6f);
    app.p_Rect(cx - 128, y + 56, 256, 8);
  } else {
    app.p_SetCol(255, 255, 10, 0.6f);
    app.p_Rect(cx - 96, y - 92, 192, 8);
    app.p_SetCol(255, 150, 10, 0.7f);
    app.p_Rect(cx - 128, y - 80, 256, 160);
    app.p_SetCol(10, 150, 255, 0.6f);
    app.p_Rect(cx - 96, y + 84, 192, 8);
  }
}

}  // namespace

int c_MyApp::p_PauseMenu() {
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  const int y = pauseY;
  const float top = static_cast<float>(y);
  const float cx = width / 2;

  p_SetSize(1);
  p_SetCol(0, 0, 0, static_cast<float>(std::abs(y)) / (0.8f * height));
  p_Rect(0, 0, width, height);
  Slide(*this, y, height);
  Panel(*this, cx, top);

  // Resume.
  p_SetSize(2);
  p_SetCol(50, 50, 250);
  if (p_Button(IconsImage, cx, top, IconPlay) != 0 && touchLatch == 0) {
    touchLatch = 1;
    Resume(*this);
  }
  if (pauseCursor == CursorResume) {
    Ring(*this, cx, top);
    if (keyLatch == 0) {
      if (p_PlayKeyAll(ActionButtonA, 1) != 0) {
        keyLatch = 1;
        Resume(*this);
      } else if (AnyHeld(*this, {ActionLeft, ActionUp})) {
        MoveCursor(*this, CursorQuit, 0.8f);
      } else if (p_PlayKeyAll(ActionRight, 1) != 0) {
        MoveCursor(*this, CursorOptions, 1.2f);
      }
    }
  }

  // Quit.
  const bool wide = landscape == 1;
  const float quitX = static_cast<float>(static_cast<int>(wide ? cx - 140 : cx - 96));
  const float sideY = top - (wide ? 64 : 96);
  p_SetSize(2);
  p_SetCol(255, 50, 50);
  if (p_Button(IconsImage, quitX, sideY, IconQuit) != 0 && touchLatch == 0) {
    touchLatch = 1;
    Quit(*this);
  }
  if (pauseCursor == CursorQuit) {
    Ring(*this, quitX, sideY);
    if (keyLatch == 0) {
      if (p_PlayKeyAll(ActionButtonA, 1) != 0) {
        keyLatch = touchLatch = 1;
        Quit(*this);
      } else if (AnyHeld(*this, {ActionRight, ActionDown})) {
        MoveCursor(*this, CursorResume, 0.8f);
      }
    }
  }

  // Options.
  const float optionsX = static_cast<float>(static_cast<int>(wide ? cx + 140 : cx + 96));
  p_SetSize(1);
  p_SetCol(255, 255, 255);
  if (optionsOpen == 0) cogAngle += 0.2f;
  if (CogButton(*this, optionsX, sideY) != 0 && touchLatch == 0) {
    optionsOpen = 1;
    touchLatch = 1;
    p_PlaySFX(SoundMove, 1, 1, 0);
  }
  if (pauseCursor == CursorOptions) {
    Ring(*this, optionsX, sideY);
    if (keyLatch == 0) {
      if (p_PlayKeyAll(ActionButtonA, 1) != 0) {
        optionsOpen = 1;
        keyLatch = 1;
        p_PlaySFX(SoundConfirm, 1, 0.5f, 0);
      } else if (AnyHeld(*this, {ActionLeft, ActionDown})) {
        MoveCursor(*this, CursorResume, 0.8f);
      }
    }
  }

  if (p_PlayKeyAll(ActionBack, 1) != 0 && keyLatch == 0) {
    keyLatch = 1;
    Resume(*this);
  }
  p_ResetDraw();
  return 0;
}
