// Control actions from keys, joystick buttons and sticks, game pads, virtual
// keys and iCade letters, read through the real input device.
#include <GLFW/glfw3.h>

#include <iterator>
#include <set>
#include <vector>

#include "tests/controls/game_fixture.h"

namespace {

// Every action HeldActions probes; tests compare whole sets over this list, so a source that holds
// a second action by mistake fails as surely as one that holds none.
const int Actions[] = {vt_actions::Up,      vt_actions::Left,    vt_actions::Right,   vt_actions::Down,
                       vt_actions::ButtonA, vt_actions::ButtonB, vt_actions::ButtonC, vt_actions::ButtonD,
                       vt_actions::ButtonE, vt_actions::ButtonF, vt_actions::Back};
// The tests treat -1 as the keyboard and 0 to 3 as pad players; keys and virtual keys must count
// for all five, joystick buttons and sticks only for their own index.
const int Players[] = {-1, 0, 1, 2, 3};

class PlayKeyTest : public GameFixture {
 protected:
  // Collects every action p_PlayKey reports as non-zero for one mode and player; in these tests
  // mode 1 also admits stick directions, mode 0 does not.
  std::set<int> HeldActions(int mode, int player) {
    std::set<int> held;
    for (int action : Actions) {
      if (app.p_PlayKey(action, mode, player) != 0) held.insert(action);
    }
    return held;
  }

  // A plain joystick with 15 buttons and a centred stick.
  static VtJoystickReading Joystick() {
    // Only the counts are set; fifteen buttons cover indices 0 to 14 used by ButtonCases, and two
    // axes give the x and raw y the stick test writes.
    VtJoystickReading reading;
    reading.axisCount = 2;
    reading.buttonCount = 15;
    return reading;
  }
};

// Rows marked false are the letter keys and the grave key: with the iCade mode on they must hold
// nothing, while arrows, Space, Enter, Control, Shift, Escape, Delete and Backspace keep working.
struct KeyCase {
  int key;
  int action;
  bool withICade;  // still held while the iCade mode is on
};

// Every key of the control table.
const KeyCase KeyCases[] = {
    {vt_keys::Up, vt_actions::Up, true},
    {vt_keys::LetterW, vt_actions::Up, false},
    {vt_keys::Left, vt_actions::Left, true},
    {vt_keys::LetterA, vt_actions::Left, false},
    {vt_keys::Right, vt_actions::Right, true},
    {vt_keys::LetterD, vt_actions::Right, false},
    {vt_keys::Down, vt_actions::Down, true},
    {vt_keys::LetterS, vt_actions::Down, false},
    {vt_keys::Space, vt_actions::ButtonA, true},
    {vt_keys::Enter, vt_actions::ButtonA, true},
    {vt_keys::LetterZ, vt_actions::ButtonA, false},
    {vt_keys::LetterJ, vt_actions::ButtonA, false},
    {vt_keys::Control, vt_actions::ButtonB, true},
    {vt_keys::LetterX, vt_actions::ButtonB, false},
    {vt_keys::LetterK, vt_actions::ButtonB, false},
    {vt_keys::Shift, vt_actions::ButtonC, true},
    {vt_keys::LetterC, vt_actions::ButtonC, false},
    {vt_keys::LetterL, vt_actions::ButtonC, false},
    {vt_keys::LetterV, vt_actions::ButtonD, false},
    {vt_keys::LetterI, vt_actions::ButtonD, false},
    {vt_keys::LetterB, vt_actions::ButtonE, false},
    {vt_keys::LetterU, vt_actions::ButtonE, false},
    {vt_keys::LetterN, vt_actions::ButtonF, false},
    {vt_keys::LetterO, vt_actions::ButtonF, false},
    {vt_keys::Escape, vt_actions::Back, true},
    {vt_keys::Delete, vt_actions::Back, true},
    {vt_keys::Backspace, vt_actions::Back, true},
    {vt_keys::Grave, vt_actions::Back, false},
};

// For every key, both iCade settings, all five players and both modes must report exactly that
// key's action or, for a letter key under iCade, nothing.
TEST_F(PlayKeyTest, EachKeyHoldsItsOneActionForEveryPlayerAndTheKeyboard) {
  for (const KeyCase& c : KeyCases) {
    // The key stays held through both iCade passes, so the iCade global alone decides whether it
    // counts.
    Hold(c.key);
    for (int iCade : {0, 1}) {
      vt_Brakkel_iCadeControls = iCade;
      const bool held = iCade == 0 || c.withICade;
      // For example LetterW with iCade 1 expects an empty set, while Up with iCade 1 still expects
      // {Up}.
      const std::set<int> expected = held ? std::set<int>{c.action} : std::set<int>{};
      for (int player : Players) {
        for (int mode : {0, 1}) {
          EXPECT_EQ(HeldActions(mode, player), expected)
              << "key " << c.key << " iCade " << iCade << " player " << player << " mode " << mode;
        }
      }
      // p_PlayKeyAll takes no player; the test expects 4 for a key that counts and 0 otherwise,
      // checked once per iCade setting.
      EXPECT_EQ(app.p_PlayKeyAll(c.action, 1), held ? 4 : 0) << "key " << c.key;
    }
    // The loop sets the global on each pass; this reset only keeps later keys and tests from
    // starting with iCade on.
    vt_Brakkel_iCadeControls = 0;
    Release(c.key);
  }
}

// Two keys and every virtual key are active at once, yet players -2 and -100 must get nothing,
// while -1 sees all eleven actions, proving the sources are live.
TEST_F(PlayKeyTest, PlayersBelowTheKeyboardHoldNothing) {
  Hold(vt_keys::Escape);
  Hold(vt_keys::Up);
  // Covers every slot below VirtualKeyCount, back keys included.
  for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) app.virtualKeys[i] = 1;
  EXPECT_EQ(HeldActions(1, -2), std::set<int>{});
  EXPECT_EQ(HeldActions(1, -100), std::set<int>{});
  EXPECT_EQ(HeldActions(1, -1), std::set<int>(std::begin(Actions), std::end(Actions)));
}

struct ButtonCase {
  int button;
  int action;  // -1: none
};

// Indices are raw joystick button numbers: 0 to 5 are the buttons, 6, 7 and 14 all go back, 8 to
// 11 are directions, and 12 and 13 hold nothing.
const ButtonCase ButtonCases[] = {
    {0, vt_actions::ButtonA}, {1, vt_actions::ButtonB}, {2, vt_actions::ButtonC}, {3, vt_actions::ButtonD},
    {4, vt_actions::ButtonE}, {5, vt_actions::ButtonF}, {6, vt_actions::Back},    {7, vt_actions::Back},
    {8, vt_actions::Left},    {9, vt_actions::Up},      {10, vt_actions::Right},  {11, vt_actions::Down},
    {12, -1},                 {13, -1},                 {14, vt_actions::Back},
};

// Two joysticks are plugged so a press on joystick 1 can be shown to stay away from player 0 as
// well as from the keyboard and the unplugged players 2 and 3.
TEST_F(PlayKeyTest, JoystickButtonsHoldActionsOnlyForTheirOwnPlayer) {
  joysticks.Plug(0, Joystick());
  joysticks.Plug(1, Joystick());
  for (const ButtonCase& c : ButtonCases) {
    // One button at a time is pressed and released at the end of its pass; the reading is changed
    // before NextUpdate, the order every test here keeps.
    joysticks.Reading(1).buttons[c.button] = true;
    NextUpdate();
    const std::set<int> expected = c.action < 0 ? std::set<int>{} : std::set<int>{c.action};
    for (int iCade : {0, 1}) {
      vt_Brakkel_iCadeControls = iCade;
      // The own player is asked in mode 0 and the others in mode 1, so the others must stay empty
      // even in the mode that admits more sources.
      EXPECT_EQ(HeldActions(0, 1), expected) << "button " << c.button << " iCade " << iCade;
      for (int other : {-1, 0, 2, 3}) {
        EXPECT_EQ(HeldActions(1, other), std::set<int>{}) << "button " << c.button << " player " << other;
      }
    }
    vt_Brakkel_iCadeControls = 0;
    joysticks.Reading(1).buttons[c.button] = false;
  }
}

struct StickCase {
  float x, rawY;  // raw device axes: y positive downward, as GLFW reports it
  int action;     // -1: none
};

// Only player 0 in mode 1 may see the direction; mode 0, the keyboard, player 1 and the iCade mode
// all report nothing for the same stick.
TEST_F(PlayKeyTest, StickPushedPastPointFourIsADirectionOnlyInModeOne) {
  // A raw y of -0.5 is Up, since GLFW's y grows downward; exactly -0.4 is not past the limit, and
  // (0.3, -0.3) has a length near 0.42 but neither axis past 0.4, so the test is per axis.
  const StickCase cases[] = {
      {-0.5f, 0, vt_actions::Left}, {0.5f, 0, vt_actions::Right}, {0, -0.5f, vt_actions::Up},
      {0, 0.5f, vt_actions::Down},  {-0.4f, 0, -1},         {0.3f, -0.3f, -1},
  };
  joysticks.Plug(0, Joystick());
  for (const StickCase& c : cases) {
    joysticks.Reading(0).axes[0] = c.x;
    joysticks.Reading(0).axes[1] = c.rawY;
    NextUpdate();
    const std::set<int> expected = c.action < 0 ? std::set<int>{} : std::set<int>{c.action};
    EXPECT_EQ(HeldActions(1, 0), expected) << c.x << ", " << c.rawY;
    EXPECT_EQ(HeldActions(0, 0), std::set<int>{}) << c.x << ", " << c.rawY;
    EXPECT_EQ(HeldActions(1, -1), std::set<int>{}) << c.x << ", " << c.rawY;
    EXPECT_EQ(HeldActions(1, 1), std::set<int>{}) << c.x << ", " << c.rawY;
    vt_Brakkel_iCadeControls = 1;
    // With iCade on, even player 0 in mode 1 loses stick directions.
    EXPECT_EQ(HeldActions(1, 0), std::set<int>{}) << c.x << ", " << c.rawY;
    vt_Brakkel_iCadeControls = 0;
  }
}

// A pad the windowing layer recognises works without setup: A confirms, Start
// and Back pause, the d-pad and the left stick steer and move the cursor.
TEST_F(PlayKeyTest, RecognisedGamePadConfirmsPausesAndSteers) {
  // With gamepad set, buttons and axes are read from padButtons and padAxes instead of the raw
  // arrays.
  VtJoystickReading pad;
  pad.gamepad = true;
  // GLFW reports an unpressed trigger as -1, so both triggers are set to rest.
  pad.padAxes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1;
  pad.padAxes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = -1;
  joysticks.Plug(0, pad);
  const struct {
    int glfwButton;
    int action;
  } buttons[] = {
      {GLFW_GAMEPAD_BUTTON_A, vt_actions::ButtonA},
      {GLFW_GAMEPAD_BUTTON_START, vt_actions::Back},
      {GLFW_GAMEPAD_BUTTON_BACK, vt_actions::Back},
      {GLFW_GAMEPAD_BUTTON_DPAD_LEFT, vt_actions::Left},
      {GLFW_GAMEPAD_BUTTON_DPAD_UP, vt_actions::Up},
      {GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, vt_actions::Right},
      {GLFW_GAMEPAD_BUTTON_DPAD_DOWN, vt_actions::Down},
  };
  // Each pad button alone must hold exactly its action; Start and Back both map to Back.
  for (const auto& b : buttons) {
    joysticks.Reading(0).padButtons[b.glfwButton] = true;
    NextUpdate();
    EXPECT_EQ(HeldActions(0, 0), std::set<int>{b.action}) << "GLFW button " << b.glfwButton;
    joysticks.Reading(0).padButtons[b.glfwButton] = false;
  }

  // The d-pad steers through the keyboard ramp of player 0.
  joysticks.Reading(0).padButtons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] = true;
  NextUpdate();
  // The held d-pad Left gives the first step of the keyboard ramp, -0.15, the same value
  // SteeringTest gets from the Left key.
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, -0.15f);
  joysticks.Reading(0).padButtons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] = false;
  NextUpdate();
  app.p_AnalogueControl();  // the ramp runs out

  // GLFW reports a pad's stick pushed up as negative y.
  joysticks.Reading(0).padAxes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.8f;
  NextUpdate();
  // -0.8 is past the 0.4 limit, so in mode 1 it holds Up.
  EXPECT_EQ(HeldActions(1, 0), std::set<int>{vt_actions::Up});
  joysticks.Reading(0).padAxes[GLFW_GAMEPAD_AXIS_LEFT_Y] = 0;
  joysticks.Reading(0).padAxes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.6f;
  NextUpdate();
  // 0.6 right holds Right in mode 1, and p_AnalogueControl then passes the stick value through
  // unscaled as steer 0.6.
  EXPECT_EQ(HeldActions(1, 0), std::set<int>{vt_actions::Right});
  app.p_AnalogueControl();
  EXPECT_FLOAT_EQ(app.steer, 0.6f);
}

// Any non-zero virtual key value, 1 or 2, holds its action for every player including the
// keyboard.
TEST_F(PlayKeyTest, VirtualKeysHoldTheirActionsAndTheBackKeys) {
  for (int action : {vt_actions::Up, vt_actions::Left, vt_actions::Right, vt_actions::Down, vt_actions::ButtonA,
                     vt_actions::ButtonB, vt_actions::ButtonC, vt_actions::ButtonD, vt_actions::ButtonE,
                     vt_actions::ButtonF}) {
    for (int value : {1, 2}) {
      app.virtualKeys[action] = value;
      for (int player : Players) EXPECT_EQ(HeldActions(0, player), std::set<int>{action}) << action;
      app.virtualKeys[action] = 0;
    }
  }
  // Three separate virtual keys all turn into Back.
  for (int backKey : {vt_actions::VirtualICadeBack1, vt_actions::VirtualICadeBack2, vt_actions::VirtualBackKey}) {
    app.virtualKeys[backKey] = 2;
    for (int player : Players) EXPECT_EQ(HeldActions(0, player), std::set<int>{vt_actions::Back}) << backKey;
    app.virtualKeys[backKey] = 0;
  }
}

// Even with keys and every virtual key active, these action numbers return 0 for each player in
// mode 1.
TEST_F(PlayKeyTest, ActionsOutsideTheTableAreNeverHeld) {
  Hold(vt_keys::Escape);
  Hold(vt_keys::Up);
  for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) app.virtualKeys[i] = 2;
  for (int action : {-1, 1, 2, 4, 9, 16, 17, 19, 20, 98, 100, 1000}) {
    for (int player : Players) EXPECT_EQ(app.p_PlayKey(action, 1, player), 0) << action;
  }
}

// On the Ouya only the console's menu button (virtual key 19) goes back.
TEST_F(PlayKeyTest, OuyaBackIsTheMenuButtonOnly) {
  vt_Brakkel_isOuya = 1;
  Hold(vt_keys::Escape);
  app.virtualKeys[vt_actions::VirtualICadeBack1] = 2;
  // On the Ouya, Escape and the first iCade back key, though both active, do not make Back count.
  EXPECT_EQ(app.p_PlayKey(vt_actions::Back, 1, 0), 0);
  app.virtualKeys[vt_actions::VirtualBackKey] = 1;
  EXPECT_EQ(app.p_PlayKey(vt_actions::Back, 1, -1), 1);
  app.virtualKeys[vt_actions::VirtualBackKey] = 0;
  vt_Brakkel_iCadeControls = 1;
  // With the iCade mode on, Escape and the first iCade back key, still active, make Back count
  // again for player 0.
  EXPECT_EQ(app.p_PlayKey(vt_actions::Back, 1, 0), 1);
}

// ----- iCade -----

class ICadeTest : public PlayKeyTest {};

TEST_F(ICadeTest, PressLetterHoldsUntilItsReleaseLetterArrives) {
  Type('x');  // typed before the switch: not a cabinet letter
  // Switching on sets the global and enables the host keyboard, through which the cabinet letters
  // arrive.
  app.p_iCade(1);
  EXPECT_EQ(vt_Brakkel_iCadeControls, 1);
  EXPECT_TRUE(host.KeyboardEnabled());
  app.p_ReadICade();
  // Lowercase 'x' is Down's press letter, so a zero shows the earlier character was not read as a
  // cabinet press.
  EXPECT_EQ(app.virtualKeys[vt_actions::Down], 0);

  NextUpdate();
  Type('W');
  app.p_ReadICade();
  // A press letter sets its virtual key to 2.
  EXPECT_EQ(app.virtualKeys[vt_actions::Up], 2);
  // The hold lasts over updates with nothing typed; only the release letter ends it.
  for (int update = 0; update < 3; ++update) {
    EXPECT_EQ(app.p_PlayKey(vt_actions::Up, 0, -1), 1) << update;
    NextUpdate();
    app.p_ReadICade();
  }
  // 'e' is Up's release letter in lowercase.
  Type('e');
  app.p_ReadICade();
  EXPECT_EQ(app.p_PlayKey(vt_actions::Up, 0, -1), 0);
  // Draining leaves lastChar at 0 rather than the last letter read.
  EXPECT_EQ(app.lastChar, 0);
}

TEST_F(ICadeTest, LetterTableUpperAndLowerCase) {
  const struct {
    char press, release;
    int virtualKey;
  } letters[] = {
      {'W', 'E', vt_actions::Up},      {'X', 'Z', vt_actions::Down},        {'A', 'Q', vt_actions::Left},
      {'D', 'C', vt_actions::Right},   {'Y', 'T', vt_actions::ButtonD},     {'U', 'F', vt_actions::ButtonE},
      {'I', 'M', vt_actions::ButtonF}, {'O', 'G', vt_actions::VirtualICadeBack1}, {'H', 'R', vt_actions::ButtonA},
      {'J', 'N', vt_actions::ButtonB}, {'K', 'P', vt_actions::ButtonC},     {'L', 'V', vt_actions::VirtualICadeBack2},
  };
  app.p_iCade(1);
  for (const auto& l : letters) {
    for (int lower : {0, 1}) {
      // 'a' - 'A' is 32, so 'W' + 32 gives 'w' and the same row is tried in lowercase.
      const int offset = lower != 0 ? 'a' - 'A' : 0;
      NextUpdate();
      Type(l.press + offset);
      app.p_ReadICade();
      EXPECT_EQ(app.virtualKeys[l.virtualKey], 2) << l.press << " lower " << lower;
      NextUpdate();
      Type(l.release + offset);
      app.p_ReadICade();
      EXPECT_EQ(app.virtualKeys[l.virtualKey], 0) << l.release << " lower " << lower;
    }
  }
  // Letters and characters outside the table leave every key alone.
  NextUpdate();
  // 'B' and 's' appear in no row, and the digit, space and the two out-of-range numbers are not
  // letters, so none may set a key.
  for (int c : {int{'B'}, int{'s'}, int{'1'}, int{' '}, 65573, -5}) Type(c);
  app.p_ReadICade();
  for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) EXPECT_EQ(app.virtualKeys[i], 0) << i;
}

TEST_F(ICadeTest, DrainingSkipsNegativeCharactersAndStopsAtZero) {
  app.p_iCade(1);
  NextUpdate();
  // The -1 is skipped, 'W' is read, and the 0 ends the drain, so the 'D' after it never sets
  // Right.
  for (int c : {-1, int{'W'}, 0, int{'D'}}) Type(c);
  app.p_ReadICade();
  EXPECT_EQ(app.virtualKeys[vt_actions::Up], 2);
  EXPECT_EQ(app.virtualKeys[vt_actions::Right], 0);
  EXPECT_EQ(app.lastChar, 0);
}

TEST_F(ICadeTest, ReadingDoesNothingWhileOffAndSwitchingOffReleasesHolds) {
  Type('W');
  app.p_ReadICade();
  EXPECT_EQ(app.virtualKeys[vt_actions::Up], 0);
  // With iCade off, reading consumes nothing, so the device still returns the character.
  EXPECT_EQ(device.p_GetChar(), 'W');  // left in the queue for other readers

  app.p_iCade(1);
  // Set so the test can show that reading cabinet letters zeroes the tilt values.
  app.tiltX = app.tiltSmoothY = 0.5f;
  NextUpdate();
  Type('W');
  // 'O' presses VirtualICadeBack1, which switching off must clear later.
  Type('O');
  app.p_ReadICade();
  EXPECT_EQ(app.tiltX, 0);
  EXPECT_EQ(app.tiltSmoothY, 0);
  // Set so the switch-off below can show this slot survives.
  app.virtualKeys[vt_actions::VirtualBackKey] = 1;
  app.p_iCade(7);  // neither on nor off: nothing changes
  EXPECT_EQ(vt_Brakkel_iCadeControls, 1);
  EXPECT_EQ(app.virtualKeys[vt_actions::Up], 2);

  // Switching off clears the iCade holds and disables the host keyboard.
  app.p_iCade(0);
  EXPECT_EQ(vt_Brakkel_iCadeControls, 0);
  EXPECT_FALSE(host.KeyboardEnabled());
  EXPECT_EQ(app.virtualKeys[vt_actions::Up], 0);
  EXPECT_EQ(app.virtualKeys[vt_actions::VirtualICadeBack1], 0);
  EXPECT_EQ(app.virtualKeys[vt_actions::VirtualBackKey], 1);  // the back key is not an iCade hold
}

}  // namespace
