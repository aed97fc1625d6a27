// The pause menu: a panel that drops down over paused play with the resume
// button in the middle, quit on the left and the options cog on the right,
// worked by pointer or by keys moving a highlight ring.

#include <array>
#include <cmath>

#include "game/frontend/overlay_parts.h"

using namespace overlay;

namespace {

constexpr int CursorQuit = -1;
constexpr int CursorResume = 0;
constexpr int CursorOptions = 1;
constexpr int SlideStep = 24;
// The panel's bands above and below its body.
constexpr float PanelBandHeight = 8;
constexpr float PanelBandGap = 4;

// The panel's shape on a wide (landscape) and on a tall screen: half sizes of
// the body and of its bands, and where quit and options sit beside and below
// the resume button.
struct PanelLayout {
  float bodyHalfWidth, bodyHalfHeight;
  float bandHalfWidth;
  float sideButtonX, sideButtonDrop;
};
constexpr PanelLayout WidePanel = {140, 52, 128, 140, 64};
constexpr PanelLayout TallPanel = {128, 80, 96, 96, 96};

const PanelLayout& LayoutFor(bool wide) { return wide ? WidePanel : TallPanel; }

void Resume(c_MyApp& app) {
  app.paused = 1;  // stays paused until the panel has slid out
  app.pauseOpen = -1;
  app.p_PlaySFX(vt_assets::ConfirmSound, 1, 0.5f, 0);
}

// Ends the game: the game-over sequence takes it back to the menu and the
// score is recorded there.
void Quit(c_MyApp& app) {
  app.paused = 0;
  app.pauseOpen = -1;
  app.pauseY = -64;
  app.dead = 1;
  app.p_PlaySFX(vt_assets::ConfirmSound, 0.5f, 0.5f, 0);
}

void MoveCursor(c_MyApp& app, int cursor, float rate) {
  app.pauseCursor = cursor;
  app.keyLatch = 1;
  app.p_PlaySFX(vt_assets::ConfirmSound, rate, 0.5f, 0);
}

// The buttons and the ring set only a colour: they keep the alpha of the
// panel's bottom band.
void Ring(c_MyApp& app, float x, float y) {
  app.p_SetSize(2.5f);
  app.p_SetCol(255, 255, 100);
  app.p_DrawImg(vt_assets::IconsSlot, x, y, IconRing);
}

}  // namespace

// One button of the panel: where and how it is drawn, what pressing it
// does, and the cursor moves taken while the highlight ring is on it.
struct PauseButton {
  enum Action { Resume, Quit, Options };
  // Either action held moves the cursor to `to`; `second` may be NoAction.
  struct CursorMove {
    int first, second;
    int to;
    float rate;
  };
  Action action;
  int cursor;  // the cursor value that rings this button
  float x, y;
  float size;
  float red, green, blue;
  int icon;  // frame of the icons image, or CogIcon
  CursorMove moves[2];
};

namespace {

constexpr int NoAction = -1;
constexpr int CogIcon = -1;
constexpr PauseButton::CursorMove NoMove = {NoAction, NoAction, CursorResume, 0};

// Resume in the middle, quit on the left, the options cog on the right, in
// the order they are drawn and worked.
std::array<PauseButton, 3> PauseButtons(float cx, float top, bool wide) {
  const PanelLayout& layout = LayoutFor(wide);
  const float quitX = static_cast<float>(static_cast<int>(cx - layout.sideButtonX));
  const float optionsX = static_cast<float>(static_cast<int>(cx + layout.sideButtonX));
  const float sideY = top - layout.sideButtonDrop;
  return {{
      {PauseButton::Resume, CursorResume, cx, top, 2, 50, 50, 250, IconPlay,
       {{vt_actions::Left, vt_actions::Up, CursorQuit, 0.8f}, {vt_actions::Right, NoAction, CursorOptions, 1.2f}}},
      {PauseButton::Quit, CursorQuit, quitX, sideY, 2, 255, 50, 50, IconQuit,
       {{vt_actions::Right, vt_actions::Down, CursorResume, 0.8f}, NoMove}},
      {PauseButton::Options, CursorOptions, optionsX, sideY, 1, 255, 255, 255, CogIcon,
       {{vt_actions::Left, vt_actions::Down, CursorResume, 0.8f}, NoMove}},
  }};
}

bool Held(c_MyApp& app, const PauseButton::CursorMove& move) {
  if (move.first == NoAction) return false;
  if (app.p_PlayKeyAll(move.first, 1) != 0) return true;
  return move.second != NoAction && app.p_PlayKeyAll(move.second, 1) != 0;
}

// Draws the button at the current size and colour and returns its hit test;
// the cog turns while the option box is closed.
int DrawButton(c_MyApp& app, const PauseButton& button) {
  if (button.icon != CogIcon) return app.p_Button(vt_assets::IconsSlot, button.x, button.y, button.icon);
  if (app.optionsOpen == 0) app.cogAngle += 0.2f;
  return CogButton(app, button.x, button.y);
}

}  // namespace

int c_MyApp::p_PauseMenu() {
  const int y = pauseY;
  const float top = static_cast<float>(y);
  const float cx = vt_Brakkel_jscrw / 2;
  p_DimPlay(y);
  p_SlidePauseMenu(y);
  p_DrawPausePanel(cx, top);
  for (const PauseButton& button : PauseButtons(cx, top, landscape == 1)) p_WorkPauseButton(button);
  if (p_PlayKeyAll(vt_actions::Back, 1) != 0 && keyLatch == 0) {
    keyLatch = 1;
    Resume(*this);
  }
  p_ResetDraw();
  return 0;
}

void c_MyApp::p_DimPlay(int y) {
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  p_SetSize(1);
  p_SetCol(0, 0, 0, static_cast<float>(std::abs(y)) / (0.8f * height));
  p_Rect(0, 0, width, height);
}

void c_MyApp::p_SlidePauseMenu(int y) {
  if (pauseOpen == 1 && y < 0.5f * vt_Brakkel_jscrh) pauseY += SlideStep;
  if (pauseOpen != -1) return;
  if (y < -63) {
    paused = 0;
    return;
  }
  pauseY -= SlideStep;
  if (pauseY < -32) paused = 0;
}

void c_MyApp::p_DrawPausePanel(float cx, float y) {
  const PanelLayout& layout = LayoutFor(landscape == 1);
  const float bandHalfWidth = layout.bandHalfWidth;
  const float bodyHalfWidth = layout.bodyHalfWidth;
  const float bodyHalfHeight = layout.bodyHalfHeight;
  p_SetCol(255, 255, 10, 0.6f);
  p_Rect(cx - bandHalfWidth, y - bodyHalfHeight - PanelBandGap - PanelBandHeight, 2 * bandHalfWidth, PanelBandHeight);
  p_SetCol(255, 150, 10, 0.7f);
  p_Rect(cx - bodyHalfWidth, y - bodyHalfHeight, 2 * bodyHalfWidth, 2 * bodyHalfHeight);
  p_SetCol(10, 150, 255, 0.6f);
  p_Rect(cx - bandHalfWidth, y + bodyHalfHeight + PanelBandGap, 2 * bandHalfWidth, PanelBandHeight);
}

void c_MyApp::p_WorkPauseButton(const PauseButton& button) {
  p_SetSize(button.size);
  p_SetCol(button.red, button.green, button.blue);
  if (DrawButton(*this, button) != 0 && touchLatch == 0) p_PressPauseButton(button, true);
  if (pauseCursor != button.cursor) return;
  Ring(*this, button.x, button.y);
  if (keyLatch != 0) return;
  if (p_PlayKeyAll(vt_actions::ButtonA, 1) != 0) {
    p_PressPauseButton(button, false);
    return;
  }
  for (const PauseButton::CursorMove& move : button.moves) {
    if (Held(*this, move)) {
      MoveCursor(*this, move.to, move.rate);
      return;
    }
  }
}

void c_MyApp::p_PressPauseButton(const PauseButton& button, bool byPointer) {
  (byPointer ? touchLatch : keyLatch) = 1;
  switch (button.action) {
    case PauseButton::Resume:
      Resume(*this);
      break;
    case PauseButton::Quit:
      touchLatch = 1;
      Quit(*this);
      break;
    case PauseButton::Options:
      optionsOpen = 1;
      if (byPointer) {
        p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
      } else {
        p_PlaySFX(vt_assets::ConfirmSound, 1, 0.5f, 0);
      }
      break;
  }
}
