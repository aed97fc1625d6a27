// The main menu: a carousel of the three game modes and the options cog,
// moved with the direction actions, taps, drags and flings; the best-ten and
// last-ten lists of the highlighted mode; the play and credits buttons.

#include <algorithm>
#include <cmath>

#include "game/core/game_modes.h"
#include "game/core/image_info.h"
#include "game/frontend/overlay_parts.h"
#include "base/errors.h"

using namespace overlay;

namespace {

// The items are the game modes, then the options cog.
constexpr int OptionsItem = vt_modes::Count + 1;
constexpr int ItemCount = OptionsItem;
constexpr float ItemSpacing = 88;
constexpr float ListSize = 1.5f;
constexpr int MaxRows = 10;
// Pixels per update that push a carousel dragged past either end back.
constexpr float EndPushBack = 8;
// Items away from the centre fade: alpha 1 - distance / FadeDistance, at least 0.5.
constexpr float FadeDistance = 480;

bool AnyBoxOpen(const c_MyApp& app) { return app.creditsOpen == 1 || app.optionsOpen == 1 || app.badgesOpen == 1; }

bool LatchesFree(const c_MyApp& app) { return app.keyLatch == 0 && app.touchLatch == 0; }

// Scroll position at which item k rests on the centre.
float RestingScroll(int item) { return static_cast<float>(1 - item) * ItemSpacing; }

// Highlights an item and scrolls the carousel to it.
void ScrollToItem(c_MyApp& app, int item) {
  app.menuItem = item;
  app.menuScrollTo = item;
  app.menuScrollTarget = RestingScroll(item);
  app.menuFling = 0;
  app.menuDrag = 0;
  app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
}

// Starts the game mode of item 1..3, or opens the option box for item 4.
void ChooseItem(c_MyApp& app, int item) {
  app.keyLatch = app.touchLatch = 1;
  app.p_PlaySFX(vt_assets::ConfirmSound, 1, 1, 0);
  if (item == OptionsItem) {
    app.optionsOpen = 1;
    app.optionCursor = 0;
  } else {
    app.p_ChooseGameMode(item);
  }
}

// Rows of the score lists that fit the screen's height, 1..10.
int ScoreRows(const c_MyApp& app, float height) {
  const int lineHeight = app.imageInfo[vt_image_info::Index(app.fontSlot, vt_image_info::LineHeight)];
  const int rowHeight = std::max(1, static_cast<int>(static_cast<float>(lineHeight) * ListSize));
  const int rows = static_cast<int>((height - 90) - 0.5f * height) / rowHeight;
  return std::clamp(rows, 1, MaxRows);
}

// "Top 4" (or "Highscore" for one row) and the scores, one per line.
void BuildScoreList(c_MyApp& app, c_TextBuffer& text, const char* title, const char* singleTitle, int first,
                    int rows) {
  text.Clear();
  if (rows == 1) {
    text.Append(singleTitle);
  } else {
    text.Append(title).AppendInt(rows);
  }
  for (int k = 0; k < rows; ++k) text.Append("\\n").AppendRight(app.scores[first + k], 11, " ");
}

void DrawScoreLists(c_MyApp& app, float panelX, float height) {
  const int rows = ScoreRows(app, height);
  const int best = (app.gameMode - 1) * c_MyApp::ScoresPerList;
  c_TextBuffer text;
  app.p_SetSize(ListSize);
  app.p_SetCol(255, 200, 100, 1);
  BuildScoreList(app, text, "Top ", "Highscore", best, rows);
  app.p_Text(panelX + 20, 60, text, 0, 0);
  app.p_SetCol(200, 255, 100, 1);
  BuildScoreList(app, text, "Last ", "Last", best + 30, rows);
  app.p_Text(panelX + 20, 0.5f * height + 20, text, 0, 0);
}

void EaseScroll(c_MyApp& app) {
  app.menuScrollTarget += app.menuFling;
  app.menuScroll -= (app.menuScroll - app.menuScrollTarget) * 0.125f;
  if (app.menuFling != 0) app.menuFling *= 0.2f;
  if (std::fabs(app.menuFling) < 3) app.menuFling = 0;
}

// A carousel dragged past either end is pushed back toward it.
void PushBackAtEnds(c_MyApp& app, int item, int x, int y, float width, float height) {
  const float along = app.menuVertical == 1 ? static_cast<float>(y) : static_cast<float>(x);
  const float firstLimit = app.menuVertical == 1 ? 0.75f * height : 0.75f * (width - c_MyApp::MenuPanelWidth);
  const float lastLimit = app.menuVertical == 1 ? 0.45f * height : 0.25f * width;
  if (item == 1 && along > firstLimit) {
    app.menuItem = 1;
    app.menuScrollTarget -= EndPushBack;
  }
  if (item == ItemCount && along < lastLimit) {
    app.menuItem = ItemCount;
    app.menuScrollTarget += EndPushBack;
  }
}

// Draws the four items, handles taps on them and on the play button, and
// highlights the item nearest the centre while the carousel is dragged.
void Carousel(c_MyApp& app, float width, float height, float slide) {
  const int centreX = static_cast<int>((width - c_MyApp::MenuPanelWidth) * 0.5f);
  int centreY, x, y, stepX = 0, stepY = 0;
  if (app.menuVertical == 1) {
    centreY = static_cast<int>(0.6f * height);
    x = centreX;
    y = static_cast<int>(app.menuScroll + 0.6f * height);
    stepY = static_cast<int>(ItemSpacing);
  } else {
    centreY = static_cast<int>(0.65f * height);
    x = static_cast<int>((width - c_MyApp::MenuPanelWidth) * 0.5f + app.menuScroll);
    y = centreY;
    stepX = static_cast<int>(ItemSpacing);
  }

  int nearestItem = 0;
  int nearestDistance = 1024;
  bool playDrawn = false;
  for (int k = 1; k <= ItemCount; ++k, x += stepX, y += stepY) {
    PushBackAtEnds(app, k, x, y, width, height);
    app.p_SetSize(k == app.menuItem ? 1.75f : 1.0f);
    const float distance = std::hypot(static_cast<float>(x - centreX), static_cast<float>(y - centreY));
    if (distance < nearestDistance) {
      nearestDistance = static_cast<int>(distance);
      nearestItem = k;
    }
    const float fade = distance / FadeDistance;
    app.p_Alpha(k == app.menuItem ? 1.0f : (fade <= 0.5f ? 1 - fade : 0.5f));

    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const int hit = k == OptionsItem ? CogButton(app, fx, fy) : app.p_Button(vt_assets::ButtonsSlot, fx, fy, k - 1);
    if (hit != 0 && k != app.menuItem && LatchesFree(app)) {
      app.keyLatch = app.touchLatch = 1;
      ScrollToItem(app, k);
    }
    int chosen = hit;
    if (k == app.menuItem && k != OptionsItem && !playDrawn) {
      playDrawn = true;
      app.p_SetSize(3, 2.5f);
      app.p_SetCol(100, 255, 100, 0.3f);
      if (app.p_Button(vt_assets::IconsSlot, width - 70, height - 48 - 4 * slide, IconPlay) != 0) chosen = 1;
      app.p_SetSize(1);
      app.p_SetCol(255, 255, 255, 1);
    }
    if (chosen != 0 && k == app.menuItem && LatchesFree(app)) ChooseItem(app, k);
  }

  if (nearestItem != app.menuItem && app.menuScrollTo == 0) {
    app.menuItem = nearestItem;
    app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  }
  if (app.menuScrollTo != 0 && std::fabs(app.menuScroll - app.menuScrollTarget) < 32) app.menuScrollTo = 0;
}

void MenuKeys(c_MyApp& app) {
  const bool boxOpen = AnyBoxOpen(app);
  if (AnyHeld(app, {vt_actions::Up, vt_actions::Left}) && app.menuItem > 1 && app.keyLatch == 0 && !boxOpen) {
    app.keyLatch = 1;
    ScrollToItem(app, app.menuItem - 1);
  }
  if (AnyHeld(app, {vt_actions::Down, vt_actions::Right}) && app.menuItem < ItemCount && app.keyLatch == 0 &&
      !boxOpen) {
    app.keyLatch = 1;
    ScrollToItem(app, app.menuItem + 1);
  }
  if (AnyHeld(app, {vt_actions::ButtonA, vt_actions::ButtonB, vt_actions::ButtonC, vt_actions::ButtonD}) &&
      app.keyLatch == 0 && !boxOpen) {
    ChooseItem(app, app.menuItem);
  }
  // The credits key waits for the latch like every other key; otherwise the
  // press that closes the credits box would open it again at once.
  if (AnyHeld(app, {vt_actions::ButtonF}) && app.keyLatch == 0 && !AnyBoxOpen(app)) {
    app.keyLatch = 1;
    app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
    app.creditsOpen = 1;
  }
}

// Pointer movement along the carousel flings it; a drag is not a tap.
void Drag(c_MyApp& app) {
  if (app.touchLatch == 1 || AnyBoxOpen(app) || app.pointerDown == 0) return;
  const int moved = app.menuVertical == 1 ? app.mouseY - app.oldMouseY : app.mouseX - app.oldMouseX;
  app.menuDrag = static_cast<float>(moved) * 1.5f;
  if (app.menuDrag < -2 || app.menuDrag > 2) {
    app.touchLatch = 2;
    app.menuFling += app.menuDrag;
  }
}

}  // namespace

void c_MyApp::p_ChooseGameMode(int mode) {
  gameMode = mode;
  screen = ScreenNewGame;
}

int c_MyApp::p_Menu() {
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  const float slide = static_cast<float>(menuSlide);
  p_CLS2D(0, 0, 80, 1);
  if (menuSlide < 0) ++menuSlide;
  panelWidth = MenuPanelWidth;

  if (LatchesFree(*this) && p_PlayKeyAll(vt_actions::Back, 1) != 0) {
    if (vt_Brakkel_isOuya == 1) {
      keyLatch = touchLatch = 1;
      screen = ScreenOuyaQuit;
      return 0;
    }
    vtError(String());
  }

  p_SetSize(4);
  p_DrawImg(vt_assets::BackdropSlot, width / 2, height / 2 + 16 * slide, 0);
  p_SetSize(1);
  p_DrawImg(vt_assets::TitleLogoSlot, 0.4f * width, 0.2f * height + 12 * slide, 0);

  const float panelX = width - c_MyApp::MenuPanelWidth - 4 * slide;
  p_SetCol(0, 0, 0, 0.4f);
  p_Rect(panelX, 0, c_MyApp::MenuPanelWidth, height);
  if (!AnyBoxOpen(*this) && menuItem < OptionsItem) DrawScoreLists(*this, panelX, height);

  // The lists above used the mode of the previous update.
  if (menuItem < 1 || menuItem > ItemCount) {
    menuItem = 1;
    gameMode = 1;
  } else if (menuItem == OptionsItem) {
    cogAngle += 0.5f;
  } else {
    gameMode = menuItem;
  }

  if (pointerDown == 0) menuDrag = 0;
  EaseScroll(*this);
  menuVertical = 1 - landscape;
  p_SetSize(1);
  p_SetCol(255, 255, 255, 1);
  if (!AnyBoxOpen(*this)) Carousel(*this, width, height, slide);
  MenuKeys(*this);

  // The credits button keeps the alpha the last carousel item left.
  p_SetSize(0.35f);
  if (p_Button(vt_assets::MakerLogoSlot, width - 70, 4 * slide + 32, 0) != 0 && touchLatch == 0 && !AnyBoxOpen(*this)) {
    touchLatch = 1;
    p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
    creditsOpen = 1;
  }
  p_SetSize(1);
  Drag(*this);
  return 0;
}
