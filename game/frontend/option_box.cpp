// The option box: a panel that slides up over the menu or paused play with
// the sound mode, iCade mode and display mode lines, a credits line from the
// menu, and a back cog. It keeps its own key and pointer latches so that a
// press carried over from the screen beneath does not act in it.

#include <algorithm>

#include "game/core/settings.h"
#include "game/frontend/overlay_parts.h"

using namespace overlay;

namespace {

constexpr int FullyOpen = c_MyApp::BoxAnimationSteps;
constexpr int BackLine = 0;
constexpr int SoundLine = 1;
constexpr int ICadeLine = 2;
constexpr int DisplayLine = 3;
constexpr int CreditsLine = 4;

bool OptionLatchesFree(const c_MyApp& app) { return app.optionKeyLatch == 0 && app.optionTouchLatch == 0; }

bool ConfirmHeld(c_MyApp& app) {
  return AnyHeld(app, {vt_actions::ButtonA, vt_actions::ButtonB, vt_actions::ButtonC, vt_actions::ButtonD,
                       vt_actions::ButtonE, vt_actions::ButtonF});
}

void CloseBox(c_MyApp& app) {
  app.optionsOpen = 0;
  app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  app.p_Save();
}

const char* SoundLabel(c_MyApp& app) {
  static const char* const labels[] = {"Sound : Off", "Sound : SFX + Music", "Sound : SFX", "Sound : Music"};
  int& mode = app.settings[vt_settings::SoundMode];
  if (mode < 0 || mode >= vt_settings::SoundModeCount) mode = vt_settings::SoundOff;
  return labels[mode];
}

const char* LineLabel(c_MyApp& app, int line) {
  switch (line) {
    case SoundLine: return SoundLabel(app);
    case ICadeLine: return vt_Brakkel_iCadeControls == 1 ? "iCade : On" : "iCade : Off";
    case DisplayLine: return app.fullScreen == 1 ? "Windowed" : "Fullscreen";
    default: return "Credits";
  }
}

void NextSoundMode(c_MyApp& app) {
  int& mode = app.settings[vt_settings::SoundMode];
  mode = (mode + 1) % vt_settings::SoundModeCount;
  // Music stops at once when it is switched off; switching it on prepares
  // the tune here and leaves starting it to the next game.
  if (mode == vt_settings::SoundOff || mode == vt_settings::EffectsOnly) app.p_StopTune();
  app.p_PrepareTune();
}

void ToggleICade(c_MyApp& app) {
  vt_Brakkel_iCadeControls = 1 - vt_Brakkel_iCadeControls;
  app.p_iCade(vt_Brakkel_iCadeControls);
  for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) app.virtualKeys[i] = 0;
}

// Performs what a line does.
void ActOnLine(c_MyApp& app, int line) {
  if (line == CreditsLine) {
    app.creditsOpen = 1;
    app.optionsOpen = 0;
    app.optionKeyLatch = app.optionTouchLatch = 0;
    return;
  }
  if (line == SoundLine) NextSoundMode(app);
  if (line == ICadeLine) ToggleICade(app);
  if (line == DisplayLine) app.p_FullscreenFlip();
  app.optionKeyLatch = app.optionTouchLatch = 1;
  app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
}

// Draws one line's bar and its label, which keeps the bar's alpha; returns
// whether the line acted. A line that acts takes both option latches, so
// the lines after it cannot act in the same update.
bool OptionLine(c_MyApp& app, int line, float slide, float width) {
  float barX = 84, barWidth = width - 168, labelX = 100;
  float barY = slide + 128 + 40 * static_cast<float>(line - SoundLine);
  if (line == CreditsLine) {
    labelX = static_cast<float>(static_cast<int>(width - 264));
    barX = labelX - 16;
    barWidth = 180;
    barY = slide + 258;
  }
  app.p_SetSize(1);
  if (line == app.optionCursor) {
    app.p_SetCol(0, 180, 255, 0.5f);
  } else {
    app.p_SetCol(0, 0, 160, 0.5f);
  }
  const bool touched = app.p_Touch(barX, barY, barWidth, 24) != 0;
  if (touched) app.optionCursor = line;
  app.p_SetCol(255, 255, 255);
  app.p_SetSize(2);
  app.p_Text(labelX, barY + 2, LineLabel(app, line), 0, 0);

  const bool activated = touched || (line == app.optionCursor && ConfirmHeld(app));
  if (!activated || !OptionLatchesFree(app)) return false;
  ActOnLine(app, line);
  return true;
}

void OptionKeys(c_MyApp& app, int lastLine) {
  if (app.optionCursor == BackLine && AnyHeld(app, {vt_actions::ButtonF, vt_actions::ButtonA, vt_actions::ButtonB})) {
    CloseBox(app);
    app.optionKeyLatch = 1;
  } else if (AnyHeld(app, {vt_actions::Up, vt_actions::Left})) {
    if (app.optionCursor > BackLine) --app.optionCursor;
    app.optionKeyLatch = 1;
    app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  } else if (AnyHeld(app, {vt_actions::Down, vt_actions::Right})) {
    if (app.optionCursor < lastLine) ++app.optionCursor;
    app.optionKeyLatch = 1;
    app.p_PlaySFX(vt_assets::MoveSound, 1, 1, 0);
  }
}


}  // namespace

int c_MyApp::p_OptionBox() {
  const float width = vt_Brakkel_jscrw, height = vt_Brakkel_jscrh;
  // Only steps 0 to FullyOpen exist; the arithmetic below stays within int for those.
  const int anim = std::clamp(optionsAnim, 0, FullyOpen);
  const float slide = static_cast<float>((FullyOpen - anim) * 24);

  p_ResetDraw();
  keyLatch = touchLatch = 1;
  if (anim != FullyOpen) optionKeyLatch = optionTouchLatch = 1;
  // Over paused play the box has no credits line: a cursor that the menu's
  // box left there starts on the last line shown, so it stays in sight.
  const int lastLine = paused == 0 ? CreditsLine : DisplayLine;
  optionCursor = std::min(optionCursor, lastLine);

  p_SetCol(150, 75, 0, 0.85f);
  p_Rect(50, slide, width - 100, height);

  // The back cog flies in from the left as the box opens; it and its text
  // keep the panel's alpha. Closing leaves the option latches free, so the
  // cursor's line may still act on a confirm held in the same update.
  cogAngle += 0.2f;
  const float backX = static_cast<float>((3 * anim - 90) * 4 + 100);
  p_SetCol(255, 255, 255);
  p_SetSize(optionCursor == BackLine ? 2.0f : 1.5f);
  bool acted = false;
  if ((CogButton(*this, backX, 60) != 0 || p_PlayKeyAll(vt_actions::Back, 1) != 0) && OptionLatchesFree(*this)) {
    CloseBox(*this);
    acted = true;
  }
  p_SetSize(2);
  p_Text(backX + 76, 60, "<[BACK]", 0, 1);

  for (int line = SoundLine; line <= lastLine; ++line) {
    if (OptionLine(*this, line, slide, width)) acted = true;
  }

  if (optionKeyLatch == 0 && !acted) OptionKeys(*this, lastLine);

  if (pointerDown == 0) optionTouchLatch = 0;
  if (!p_AnyControlHeld()) optionKeyLatch = 0;
  p_ResetDraw();
  return 0;
}
