// Screens reached only in configurations this system never uses: the Ouya
// quit confirmation (only with vt_Brakkel_isOuya set) and the badge displays
// (nothing opens the badge box or earns a badge).

#include "game/frontend/overlay_parts.h"
#include "base/errors.h"

using namespace overlay;

namespace {

constexpr int BadgeIcons = 64;
constexpr int BadgeColumns = 8;

}  // namespace

// The console's controller: (O) is button 0 (action 10), (A) is button 1
// (action 11).
int c_MyApp::p_OuyaQuit() {
  static const char* const lines[] = {"It looks like you're",    "trying to QUIT!",
                                      "Are you absolutely sure", "you want to quit the game?",
                                      "Isn't this fun?",         "It'll be a shame to see you go.",
                                      "Press (A) to Quit",       "or (O) to return to the fun!"};
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  p_CLS2D(0, 0, 80, 1);
  p_SetSize(4);
  p_DrawImg(vt_assets::BackdropSlot, width / 2, height / 2, 0);
  p_SetCol(0, 0, 0, 0.6f);
  p_Rect(0, height / 2 - 110, width, 220);
  p_SetSize(2);
  p_SetCol(255, 255, 255, 1);
  for (int i = 0; i < 8; ++i) {
    const float gap = i >= 6 ? 16.0f : (i >= 4 ? 8.0f : 0.0f);
    p_Text(width / 2, height / 2 - 90 + 22 * static_cast<float>(i) + gap, lines[i], 1, 1);
  }
  p_ResetDraw();
  if (keyLatch != 0) return 0;
  if (p_PlayKeyAll(vt_actions::ButtonB, 1) != 0) vtError(String());
  if (p_PlayKeyAll(vt_actions::ButtonA, 1) != 0 || p_PlayKeyAll(vt_actions::Back, 1) != 0) {
    keyLatch = touchLatch = 1;
    screen = ScreenMenu;
    p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  }
  return 0;
}

// Every badge icon, lit when earned; a tap or a confirm key closes it (the
// back action closes it through the frame cycle).
int c_MyApp::p_BadgesBox() {
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  p_ResetDraw();
  p_SetCol(20, 20, 60, 0.9f);
  p_Rect(40, 20, width - 80, height - 40);
  p_SetCol(255, 255, 255, 1);
  p_SetSize(2);
  p_Text(width / 2, 44, "Badges", 1, 1);
  p_SetSize(0.5f);
  for (int n = 0; n < BadgeIcons; ++n) {
    const float x = width / 2 + 36 * static_cast<float>(n % BadgeColumns - BadgeColumns / 2) + 18;
    const float y = 84 + 36 * static_cast<float>(n / BadgeColumns);
    p_Alpha(badgeEarned[n] != 0 ? 1.0f : 0.2f);
    p_DrawImg(vt_assets::BadgesSlot, x, y, static_cast<float>(n));
  }
  CloseOnTapOrKey(*this, badgesOpen);
  p_ResetDraw();
  return 0;
}

// Shows the first queued badge notification until its timer runs out.
int c_MyApp::p_ShowBadges() {
  for (int i = 0; i < BadgeQueueSize; ++i) {
    if (badgeQueueTimer[i] <= 0) continue;
    --badgeQueueTimer[i];
    const float cx = vt_Brakkel_jscrw / 2;
    p_ResetDraw();
    p_SetCol(0, 0, 0, 0.6f);
    p_Rect(cx - 120, 8, 240, 48);
    p_SetCol(255, 255, 255, 1);
    p_SetSize(0.5f);
    p_DrawImg(vt_assets::BadgesSlot, cx - 90, 32, static_cast<float>(badgeQueue[i]));
    p_SetSize(1.5f);
    p_Text(cx - 60, 32, "Badge earned!", 0, 1);
    p_ResetDraw();
    break;
  }
  return 0;
}
