// The option box, the pause menu and the credits box over the real game,
// driven by scripted keys and pointer.

#include <GLFW/glfw3.h>

#include <functional>
#include <map>
#include <set>

#include "game/core/asset_slots.h"
#include "audio/audio_device.h"
#include "tests/input/fake_joystick_source.h"
#include "input/joystick_source.h"
#include "tests/menus/menu_fixture.h"

using namespace menutest;

namespace {

constexpr int ButtonsImage = vt_assets::ButtonsSlot;
constexpr int IconsImage = vt_assets::IconsSlot;
constexpr int QuitFrame = 1, ResumeFrame = 3, RingFrame = 6;
constexpr int CogFrames[] = {8, 9, 10};
// Where the option box's back cog rests once the box is open.
constexpr float BackCogX = 100;
// The pause menu's options cog at 640 by 480.
constexpr float PauseCogX = 460;

class OverlayTest : public MenuGame {
 protected:
  // From the menu: walk to the cog and confirm, then wait until the box has
  // slid fully open.
  void OpenOptionsFromMenu() {
    for (int i = 0; i < 3; ++i) Press(KeyDown);
    Press(KeyReturn);
    ASSERT_EQ(App().optionsOpen, 1);
    Frames(32);
    ASSERT_EQ(App().optionsAnim, 30);
  }

  // Starts game mode 1 and pauses it with the back key; the pause menu has
  // slid to its resting place afterwards.
  void StartAndPause() {
    Press(KeyReturn);
    ASSERT_EQ(App().screen, c_MyApp::ScreenPlay);
    Frames(5);
    Press(KeyEscape);
    ASSERT_EQ(App().paused, 1);
    Frames(20);
  }

  // The option lines shown, by their white labels at size 2, top to bottom.
  std::vector<std::string> OptionLabels() {
    std::vector<TextLine> lines = Texts();
    std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) { return a.y < b.y; });
    std::vector<std::string> labels;
    for (const TextLine& line : lines) {
      const bool label = line.size == 2 && line.red == 255 && line.green == 255 && line.blue == 255;
      if (label && line.text != "<[BACK]") labels.push_back(line.text);
    }
    return labels;
  }

  // Every record of an image slot and frame drawn at x (any x when not
  // given) carries this alpha; returns how many there were.
  int ExpectImageAlpha(int slot, int frame, float alpha, float x = vt_Brakkel_Missing) {
    int found = 0;
    for (int r : ImageRecords(slot, frame)) {
      if (x != vt_Brakkel_Missing && At(r, X) != x) continue;
      ++found;
      EXPECT_FLOAT_EQ(At(r, Alpha), alpha) << "slot " << slot << " frame " << frame << " at " << At(r, X);
    }
    return found;
  }

  // The open option box: its back cog and "<[BACK]" at the panel's alpha,
  // each label at its bar's.
  void ExpectOptionBoxAlphas() {
    for (int frame : {CogFrames[0], CogFrames[1], CogFrames[2]}) {
      EXPECT_EQ(ExpectImageAlpha(ButtonsImage, frame, 0.85f, BackCogX), 1);
    }
    int labels = 0;
    for (const TextLine& line : Texts()) {
      const bool white = line.red == 255 && line.green == 255 && line.blue == 255;
      if (line.text == "<[BACK]") {
        EXPECT_FLOAT_EQ(line.alpha, 0.85f);
      } else if (line.size == 2 && white) {
        ++labels;
        EXPECT_FLOAT_EQ(line.alpha, 0.5f) << line.text;
      }
    }
    EXPECT_GE(labels, 3);
  }
};

TEST_F(OverlayTest, ConfirmOnTheSoundLineCyclesTheModesAndStopsTheMusic) {
  OpenOptionsFromMenu();
  Press(KeyDown);
  ASSERT_EQ(App().optionCursor, 1);
  ASSERT_EQ(OptionLabels().at(0), "Sound : SFX + Music");
  struct Step {
    const char* label;
    int musicPlaying;  // after the change, with a tune playing before it
  };
  for (const Step& step : {Step{"Sound : SFX", 0}, Step{"Sound : Music", 1}, Step{"Sound : Off", 0},
                           Step{"Sound : SFX + Music", 1}}) {
    SCOPED_TRACE(step.label);
    App().musicStreamPlaying = 1;
    Press(KeyReturn);
    EXPECT_EQ(OptionLabels().at(0), step.label);
    EXPECT_EQ(App().musicStreamPlaying, step.musicPlaying);
  }
  EXPECT_EQ(App().optionsOpen, 1);
}

// The tune is decoded ahead of play only in the sound modes that play it
// (1 and 3): by the loader, or by the option box when it switches the music
// on, so that starting it in play decodes nothing.
TEST_F(OverlayTest, TheTuneIsDecodedAheadOnlyInSoundModesThatPlayIt) {
  auto decodesWhileLoading = [&](int mode) {
    game.reset();
    game = std::make_unique<c_HeadlessGame>(640, 480);
    App().settings[vt_settings::SoundMode] = mode;
    game->FinishLoading();
    game->Frames(40);
    return vt_audio_device->DecodeCount();
  };
  const int withoutTune = decodesWhileLoading(0);
  EXPECT_EQ(decodesWhileLoading(1), withoutTune + 1);
  EXPECT_EQ(decodesWhileLoading(3), withoutTune + 1);
  EXPECT_EQ(decodesWhileLoading(2), withoutTune);

  // Still in mode 2: the sound line switches to 3 (music on), then 0 and 1.
  OpenOptionsFromMenu();
  Press(KeyDown);
  Press(KeyReturn);
  ASSERT_EQ(App().settings[vt_settings::SoundMode], vt_settings::MusicOnly);
  EXPECT_EQ(vt_audio_device->DecodeCount(), withoutTune + 1);
  Press(KeyReturn);
  Press(KeyReturn);
  ASSERT_EQ(App().settings[vt_settings::SoundMode], vt_settings::EffectsAndMusic);
  EXPECT_EQ(vt_audio_device->DecodeCount(), withoutTune + 1);  // the decoded tune is kept
  App().p_PlayTune("Zirevuvi", 1);
  EXPECT_EQ(App().musicStreamPlaying, 1);
  EXPECT_EQ(vt_audio_device->DecodeCount(), withoutTune + 1);
}

TEST_F(OverlayTest, HeldConfirmOnTheDisplayLineSwitchesOnce) {
  OpenOptionsFromMenu();
  for (int i = 0; i < 3; ++i) Press(KeyDown);
  ASSERT_EQ(App().optionCursor, 3);
  ASSERT_EQ(OptionLabels().at(2), "Fullscreen");
  const int opensBefore = game->Windows().opens;

  // Held through the switch and the reload at the new size.
  game->KeyDown(KeyReturn);
  Frames(60);
  EXPECT_EQ(App().fullScreen, 1);
  EXPECT_EQ(game->Windows().opens, opensBefore + 1);
  EXPECT_TRUE(game->Windows().fullscreen);
  EXPECT_EQ(OptionLabels().at(2), "Windowed");

  game->KeyUp(KeyReturn);
  Frames(1);
  Press(KeyReturn);
  Frames(40);
  EXPECT_EQ(App().fullScreen, 0);
  EXPECT_EQ(game->Windows().opens, opensBefore + 2);
  EXPECT_EQ(game->Windows().width, 640);
}

TEST_F(OverlayTest, OptionBoxFromTheMenuOffersCreditsAndClosesWithSave) {
  OpenOptionsFromMenu();
  EXPECT_EQ(OptionLabels(), (std::vector<std::string>{"Sound : SFX + Music", "iCade : Off", "Fullscreen", "Credits"}));
  for (int i = 0; i < 6; ++i) Press(KeyDown);
  EXPECT_EQ(App().optionCursor, 4);
  Press(KeyReturn);
  EXPECT_EQ(App().optionsOpen, 0);
  EXPECT_EQ(App().creditsOpen, 1);
  EXPECT_TRUE(folder.Read(".vantelstate").empty());

  // The back cog closes the box and saves the settings.
  Frames(40);
  Press(KeyEscape);
  OpenOptionsFromMenu();
  Press(KeyDown);
  Press(KeyReturn);  // sound to effects only
  Tap(100, 60);
  EXPECT_EQ(App().optionsOpen, 0);
  EXPECT_EQ(folder.Read(".vantelstate").substr(0, 12), "0|0|0|0|0|2|");
}

TEST_F(OverlayTest, OptionBoxFromThePauseMenuHasThreeLines) {
  StartAndPause();
  Press(KeyRight);
  ASSERT_EQ(App().pauseCursor, 1);
  Press(KeyReturn);
  ASSERT_EQ(App().optionsOpen, 1);
  Frames(32);
  EXPECT_EQ(OptionLabels(), (std::vector<std::string>{"Sound : SFX + Music", "iCade : Off", "Fullscreen"}));
  for (int i = 0; i < 6; ++i) Press(KeyDown);
  EXPECT_EQ(App().optionCursor, 3);
  EXPECT_EQ(App().paused, 1);
  EXPECT_EQ(App().screen, c_MyApp::ScreenPlay);
}

// The credits line of the menu's box leaves the cursor on line 4, which the
// box over paused play does not show. Opened there by key or by the cog, the
// box starts on its last line, highlighted, and the cursor moves from it.
TEST_F(OverlayTest, OptionBoxFromPauseStartsOnItsLastLineWhenTheCursorWasOnCredits) {
  struct Opening {
    const char* name;
    std::function<void()> open;
  };
  const Opening openings[] = {
      {"confirm on the cog", [this] { Press(KeyRight), Press(KeyReturn); }},
      {"click on the cog", [this] { Tap(PauseCogX, 184); }},
  };
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.name);
    Start(640, 480);
    OpenOptionsFromMenu();
    for (int i = 0; i < 4; ++i) Press(KeyDown);
    Press(KeyReturn);  // the credits line
    ASSERT_EQ(App().creditsOpen, 1);
    ASSERT_EQ(App().optionCursor, 4);
    Frames(40);
    Press(KeyEscape);
    Frames(40);
    ASSERT_EQ(App().creditsOpen, 0);
    for (int i = 0; i < 3; ++i) Press(KeyUp);  // from the cog back to game mode 1
    StartAndPause();
    opening.open();
    ASSERT_EQ(App().optionsOpen, 1);
    Frames(32);
    EXPECT_EQ(App().optionCursor, 3);
    // The highlighted bar is the display line's, the last of three.
    std::vector<float> highlighted;
    for (int r = 0; r < Records(); ++r) {
      if (At(r, Kind) == vt_Brakkel_Missing && At(r, Red) == 0 && At(r, Green) == 180 && At(r, Blue) == 255) {
        highlighted.push_back(At(r, Y));
      }
    }
    EXPECT_EQ(highlighted, std::vector<float>{208});
    Press(KeyUp);
    EXPECT_EQ(App().optionCursor, 2);
  }
}

// Colours set without an alpha keep the alpha the step before left: the pause
// menu's buttons and highlight ring at the bottom band's 0.6, wherever the
// ring is.
TEST_F(OverlayTest, PauseMenuAndItsOptionBoxDrawItemsAtTheAlphaBeneathThem) {
  StartAndPause();
  for (int cursor : {0, 1, -1}) {
    SCOPED_TRACE(cursor);
    App().pauseCursor = cursor;
    Frames(1);
    EXPECT_EQ(ExpectImageAlpha(IconsImage, ResumeFrame, 0.6f), 1);
    EXPECT_EQ(ExpectImageAlpha(IconsImage, QuitFrame, 0.6f), 1);
    EXPECT_EQ(ExpectImageAlpha(IconsImage, RingFrame, 0.6f), 1);
    for (int frame : CogFrames) EXPECT_EQ(ExpectImageAlpha(ButtonsImage, frame, 0.6f), 1);
  }
  App().pauseCursor = 1;
  Press(KeyReturn);
  ASSERT_EQ(App().optionsOpen, 1);
  Frames(32);
  ExpectOptionBoxAlphas();
  EXPECT_EQ(ExpectImageAlpha(ButtonsImage, CogFrames[2], 0.6f, PauseCogX), 1) << "the pause menu's cog beneath";
}

TEST_F(OverlayTest, OptionBoxFromTheMenuDrawsItemsAtTheAlphaBeneathThem) {
  OpenOptionsFromMenu();
  ExpectOptionBoxAlphas();
}

// The back action closes the box without taking the box's own latches, so a
// confirm held in the same update still works the line under the cursor.
TEST_F(OverlayTest, BackAndConfirmInOneUpdateCloseTheBoxAndActOnTheLine) {
  OpenOptionsFromMenu();
  Press(KeyDown);
  ASSERT_EQ(App().optionCursor, 1);
  ASSERT_EQ(App().settings[vt_settings::SoundMode], vt_settings::EffectsAndMusic);
  game->KeyDown(KeyEscape);
  game->KeyDown(KeyReturn);
  Frames(1);
  EXPECT_EQ(App().optionsOpen, 0);
  EXPECT_EQ(App().settings[vt_settings::SoundMode], vt_settings::EffectsOnly) << "sound to effects only";
  Frames(10);
  game->KeyUp(KeyEscape);
  game->KeyUp(KeyReturn);
  Frames(1);
  EXPECT_EQ(App().settings[vt_settings::SoundMode], vt_settings::EffectsOnly) << "once per press";
  EXPECT_EQ(App().screen, c_MyApp::ScreenMenu);
}

TEST_F(OverlayTest, BackHeldFromThePreviousScreenWaitsForARelease) {
  Press(KeyReturn);
  Frames(5);
  // Back pauses play and stays held while the options cog of the pause menu
  // is clicked.
  game->KeyDown(KeyEscape);
  Frames(20);
  ASSERT_EQ(App().paused, 1);
  Tap(460, 184);
  ASSERT_EQ(App().optionsOpen, 1);
  Frames(40);
  EXPECT_EQ(App().optionsOpen, 1);
  EXPECT_EQ(App().paused, 1);
  game->KeyUp(KeyEscape);
  Frames(1);
  EXPECT_EQ(App().optionsOpen, 1);
  Press(KeyEscape);
  EXPECT_EQ(App().optionsOpen, 0);
  EXPECT_EQ(App().paused, 1);  // the pause menu is still there beneath
}

TEST_F(OverlayTest, QuitFromPauseEndsTheGameAndRecordsTheScore) {
  StartAndPause();
  App().score = 1234;
  Press(KeyLeft);
  ASSERT_EQ(App().pauseCursor, -1);
  Press(KeyReturn);
  EXPECT_EQ(App().paused, 0);
  EXPECT_EQ(App().dead, 1);

  int updatesToMenu = 0;
  bool panelShown = false;
  while (App().screen != c_MyApp::ScreenMenu && updatesToMenu < 200) {
    Frames(1);
    ++updatesToMenu;
    panelShown = panelShown || Shows("GAME");
  }
  EXPECT_TRUE(panelShown);
  EXPECT_GE(updatesToMenu, 80);
  ASSERT_EQ(App().screen, c_MyApp::ScreenMenu);
  EXPECT_EQ(App().scores[0], 1234);
  EXPECT_EQ(App().scores[30], 1234);
  EXPECT_NE(folder.Read(".vantelstate").find("|1234|1234|"), std::string::npos);
}

// A game quit from the pause menu leaves its cursor on quit. When the window
// goes away and comes back in the next game, the pause menu opens on resume,
// so the player's Enter plays on.
TEST_F(OverlayTest, PauseMenuOpenedBySuspendOrResumeStartsOnResume) {
  StartAndPause();
  Press(KeyLeft);
  Press(KeyReturn);
  ASSERT_EQ(App().dead, 1);
  for (int i = 0; i < 200 && App().screen != c_MyApp::ScreenMenu; ++i) Frames(1);
  Frames(40);
  Press(KeyReturn);
  ASSERT_EQ(App().screen, c_MyApp::ScreenPlay);
  Frames(5);
  ASSERT_EQ(App().pauseCursor, -1);

  game->Suspend();
  EXPECT_EQ(App().pauseCursor, 0) << "after a suspend";
  App().pauseCursor = -1;
  game->Resume();
  EXPECT_EQ(App().pauseCursor, 0) << "after a resume";
  Frames(20);
  Press(KeyReturn);
  Frames(20);
  EXPECT_EQ(App().dead, 0);
  EXPECT_EQ(App().paused, 0);
}

TEST_F(OverlayTest, PauseMenuResumesByButtonAndByBack) {
  StartAndPause();
  Tap(320, 248);  // the resume button in the middle of the panel
  Frames(20);
  EXPECT_EQ(App().paused, 0);
  Press(KeyEscape);
  ASSERT_EQ(App().paused, 1);
  Frames(20);
  Press(KeyEscape);
  Frames(20);
  EXPECT_EQ(App().paused, 0);
}

TEST_F(OverlayTest, CreditCardIsTwelveByNineCellsAt640By480) {
  Press(KeyN);
  Frames(40);
  ASSERT_EQ(App().creditsAnim, 30);
  // Every grid cell starts with a square of side pitch + 1.
  const float side = 640.0f / 12 + 1;
  std::set<float> columns, rows;
  for (int r = 0; r < Records(); ++r) {
    if (At(r, Kind) == vt_Brakkel_Missing && std::fabs(At(r, Width) - side) < 0.01f &&
        std::fabs(At(r, Height) - side) < 0.01f) {
      columns.insert(At(r, X));
      rows.insert(At(r, Y));
    }
  }
  EXPECT_EQ(columns.size(), 13u);  // grid lines 0..12
  EXPECT_EQ(rows.size(), 10u);     // grid lines 0..9
  EXPECT_EQ(vt_Brakkel_CreditText.Length(), 49);
  EXPECT_EQ(vt_Brakkel_CreditText[48].ToUtf8(), "End");
}

// The colour ramps along the card's edges at 640 by 480: B = 512 - p along
// the top and F = 512 - q down the sides, p and q real, each truncated after
// the subtraction.
TEST_F(OverlayTest, CreditCardEdgeRampsTruncateAfterSubtracting) {
  Press(KeyN);
  Frames(40);
  ASSERT_EQ(App().creditsAnim, 30);
  const float d = 640.0f / 12;
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  // Edge insets: top and bottom rows (d - 16 by d) by y, columns (d by d - 16) by x.
  std::map<float, std::map<float, int>> rows, columns;
  for (int r = 0; r < Records(); ++r) {
    if (At(r, Kind) != vt_Brakkel_Missing) continue;
    if (near(At(r, Width), d - 16) && near(At(r, Height), d)) rows[At(r, Y)][At(r, X)] = r;
    if (near(At(r, Width), d) && near(At(r, Height), d - 16)) columns[At(r, X)][At(r, Y)] = r;
  }
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(columns.size(), 2u);
  auto channel = [&](const std::map<float, int>& edge, int field) {
    std::vector<float> values;
    for (const auto& [at, record] : edge) values.push_back(At(record, field));
    return values;
  };
  const std::map<float, int>& top = rows.begin()->second;
  const std::map<float, int>& left = columns.begin()->second;
  const std::map<float, int>& right = columns.rbegin()->second;
  EXPECT_EQ(channel(top, Red), (std::vector<float>{0, 51, 102, 153, 204, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(channel(top, Green), (std::vector<float>{255, 255, 255, 255, 255, 255, 204, 153, 102, 51, 0}));
  EXPECT_EQ(channel(left, Green), (std::vector<float>{255, 255, 255, 255, 219, 146, 73, 0}));
  EXPECT_EQ(channel(left, Blue), (std::vector<float>{0, 73, 146, 219, 255, 255, 255, 255}));
  EXPECT_EQ(channel(right, Red), channel(left, Green));
}

TEST_F(OverlayTest, TapClosesTheCreditsAndNothingElseReactsUntilRelease) {
  Press(KeyN);
  Frames(40);
  const float itemThreeX = 250 + 2 * 88, itemsY = 312;
  game->MouseDown(itemThreeX, itemsY);
  Frames(1);
  EXPECT_EQ(App().creditsOpen, 0);
  Frames(30);
  EXPECT_EQ(App().menuItem, 1);
  EXPECT_EQ(App().creditsOpen, 0);
  game->MouseUp(itemThreeX, itemsY);
  Frames(1);
  Tap(itemThreeX, itemsY);
  EXPECT_EQ(App().menuItem, 3);
}

// The second of two recognised game pads plays a whole round: pick a mode,
// pause, quit, and the score is recorded in that mode's lists.
TEST_F(OverlayTest, GamePadPlaysFromMenuThroughPauseBackToTheMenu) {
  VtFakeJoystickSource pads;
  VtJoystickReading pad;
  pad.gamepad = true;
  pad.padAxes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = pad.padAxes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1;
  pads.Plug(0, pad);
  pads.Plug(1, pad);
  game->Host().SetJoystickSource(&pads);
  const auto press = [&](int button) {
    pads.Reading(1).padButtons[button] = true;
    Frames(1);
    pads.Reading(1).padButtons[button] = false;
    Frames(1);
  };
  press(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT);
  press(GLFW_GAMEPAD_BUTTON_A);
  EXPECT_EQ(App().screen, c_MyApp::ScreenPlay);
  EXPECT_EQ(App().gameMode, 2);
  Frames(5);
  press(GLFW_GAMEPAD_BUTTON_START);
  EXPECT_EQ(App().paused, 1);
  Frames(20);
  App().score = 55;
  press(GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
  press(GLFW_GAMEPAD_BUTTON_A);
  Frames(120);
  EXPECT_EQ(App().screen, c_MyApp::ScreenMenu);
  EXPECT_EQ(App().scores[10], 55);
  EXPECT_EQ(App().scores[40], 55);
}

TEST_F(OverlayTest, OuyaQuitConfirmationReturnsToTheMenu) {
  vt_Brakkel_isOuya = 1;
  App().screen = c_MyApp::ScreenOuyaQuit;
  Frames(1);
  EXPECT_TRUE(Shows("trying to QUIT!"));
  Press(KeyReturn);
  EXPECT_EQ(App().screen, c_MyApp::ScreenMenu);
}

}  // namespace
