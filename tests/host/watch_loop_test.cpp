// The main loop while watching a recorded game, run against a scripted
// windowing layer: the window at the recorded size, the updates at the game's
// rate until the run ends, the player's input kept from the game, the
// viewer's Escape, F4, close request and F11, and no suspension by focus.
#include <gtest/gtest.h>

#include "host/vt_game.h"
#include "input/input_device.h"
#include "input/joystick_source.h"
#include "tests/host/recording_delegate.h"
#include "tests/host/scripted_windows.h"
#include "tests/input/fake_joystick_source.h"

namespace {

constexpr double Period = 1.0 / 60;
constexpr int RecordedUpdates = 90;

// A recorded run of RecordedUpdates updates at a size other than the
// default window's; it logs its start ("W").
class FakeReplay : public VtWatchedReplay {
 public:
  FakeReplay(EventLog& log, RecordingDelegate& game, ScriptedWindows& windows)
      : log(log), game(game), windows(windows) {}
  std::optional<std::string> Open(const std::string& path) override { return std::nullopt; }
  int Width() const override { return 512; }
  int Height() const override { return 384; }
  void Start() override { log.Add("W", windows.now); }
  bool Ended() override { return game.updates >= RecordedUpdates; }

 private:
  EventLog& log;
  RecordingDelegate& game;
  ScriptedWindows& windows;
};

class Watching : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetDelegate(&game);
    game.onStart = [this] { host.SetUpdateRate(60); };
    host.Watch(&replay);
  }

  // Presses and releases a key through the window's callbacks at time at.
  void KeyAt(double at, int key) {
    windows.At(at, [key](ScriptedWindows& w) {
      w.receiver->OnKey(key, VtKeyAction::Press);
      w.receiver->OnKey(key, VtKeyAction::Release);
    });
  }

  EventLog log;
  ScriptedWindows windows{log};
  VtLoopGame host{&windows};
  RecordingDelegate game{log, [this] { return windows.now; }};
  FakeReplay replay{log, game, windows};
};

TEST_F(Watching, OpensTheRecordedSizeStartsTheRunAndEndsAfterItsLastUpdate) {
  windows.CloseAt(10);  // far beyond the run's end
  host.Run();

  std::string expected = "OSWR";  // the replay starts once the game has, before the first frame
  for (int i = 0; i < RecordedUpdates; ++i) expected += "UR";
  ASSERT_EQ(log.Letters(), expected);
  EXPECT_EQ(log.entries[0].what, "O 512x384");
  EXPECT_TRUE(windows.open) << "the loop ended by the window, not by the run's end";
  EXPECT_NEAR(log.entries.back().at, RecordedUpdates * Period, 0.01) << "not played at the game's own rate";
}

// The sizes a render sees decide what the next updates do, and the run was
// recorded with a render after each update: a watching loop that falls
// behind catches up without leaving renders out.
TEST_F(Watching, ASlowMachineStillRendersAfterEveryUpdate) {
  game.onRender = [this] { windows.now += 0.05; };  // three periods a frame
  windows.CloseAt(100);
  host.Run();
  std::string expected = "OSWR";
  for (int i = 0; i < RecordedUpdates; ++i) expected += "UR";
  EXPECT_EQ(log.Letters(), expected);
}

TEST_F(Watching, FullScreenAtStartShowsTheRunAtItsRecordedSize) {
  host.StartFullScreen(true);
  int width = 0, height = 0;
  game.onRender = [&] { host.DrawingSize(width, height); };
  windows.CloseAt(10);
  host.Run();
  EXPECT_EQ(log.entries[0].what, "O 1920x1080 full");
  EXPECT_EQ(windows.opens, 1);
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 384);
}

TEST_F(Watching, ThePlayersKeysMouseAndPadsDoNotReachTheGame) {
  for (const int key : {vt_keys::Left, vt_keys::Right, vt_keys::Space, vt_keys::Enter, vt_keys::LetterA, vt_keys::F1}) {
    KeyAt(0.2, key);
  }
  windows.At(0.3, [](ScriptedWindows& w) {
    w.receiver->OnChar('a');
    w.receiver->OnMousePos(100, 200);
    w.receiver->OnMouseButton(vt_window_MouseLeft, VtKeyAction::Press);
    w.receiver->OnMouseButton(vt_window_MouseLeft, VtKeyAction::Release);
  });
  windows.CloseAt(10);
  host.Run();
  EXPECT_EQ(log.Letters().find_first_of("KM"), std::string::npos) << "input reached the game: " << log.Letters();
  EXPECT_EQ(game.updates, RecordedUpdates);

  VtFakeJoystickSource pads;
  VtJoystickReading reading;
  reading.axisCount = 2;
  pads.Plug(0, reading);
  host.SetJoystickSource(&pads);
  Array<float> x(2), y(2), z(2);
  Array<bool> buttons(c_JoyState::ButtonCount);
  EXPECT_FALSE(host.PollJoystick(0, x, y, z, buttons)) << "a pad is read while watching";
  host.Watch(nullptr);
  EXPECT_TRUE(host.PollJoystick(0, x, y, z, buttons)) << "the pad is not plugged in";
  host.SetJoystickSource(nullptr);
}

TEST_F(Watching, EscapeF4AndTheCloseRequestLeaveEarly) {
  const struct {
    const char* how;
    std::function<void(ScriptedWindows&)> leave;
  } cases[] = {
      {"Escape", [](ScriptedWindows& w) { w.receiver->OnKey(vt_keys::Escape, VtKeyAction::Press); }},
      {"F4", [](ScriptedWindows& w) { w.receiver->OnKey(vt_keys::F4, VtKeyAction::Press); }},
      {"close request", [](ScriptedWindows& w) { w.receiver->OnWindowClose(); }},
  };
  for (const auto& c : cases) {
    EventLog caseLog;
    ScriptedWindows caseWindows(caseLog);
    VtLoopGame caseHost(&caseWindows);
    RecordingDelegate caseGame(caseLog, [&] { return caseWindows.now; });
    FakeReplay caseReplay(caseLog, caseGame, caseWindows);
    caseHost.SetDelegate(&caseGame);
    caseGame.onStart = [&] { caseHost.SetUpdateRate(60); };
    caseHost.Watch(&caseReplay);
    caseWindows.At(0.5, c.leave);
    caseWindows.CloseAt(10);
    caseHost.Run();
    EXPECT_NEAR(caseWindows.now, 0.5, 0.02) << c.how;
    EXPECT_LT(caseGame.updates, RecordedUpdates) << c.how;
    EXPECT_TRUE(caseWindows.open) << c.how << ": the loop went on until the window closed";
    EXPECT_EQ(caseLog.Letters().find('K'), std::string::npos) << c.how << " reached the game";
  }
}

// The viewer's full screen shows the run at the size its own windows have;
// a window size the run asks for meanwhile changes only that size.
TEST_F(Watching, F11ShowsTheRunFullScreenAtItsOwnSizeOncePerPressOutsideTheWindowsCallbacks) {
  bool insideCallback = false;
  windows.At(0.5, [&insideCallback](ScriptedWindows& w) {
    insideCallback = true;
    w.receiver->OnKey(vt_keys::F11, VtKeyAction::Press);
    w.receiver->OnKey(vt_keys::F11, VtKeyAction::Release);
    insideCallback = false;
  });
  KeyAt(0.9, vt_keys::F11);
  std::vector<std::string> sizes;
  game.onUpdate = [&] {
    EXPECT_FALSE(insideCallback) << "the window was replaced inside its own callback";
    if (game.updates == 40) host.SetWindow(800, 600, 8, 8, 8, 0, 0, 0, false);  // recorded while full screen
    int width = 0, height = 0;
    sizes.push_back(host.DrawingSize(width, height) ? std::to_string(width) + "x" + std::to_string(height) : "");
  };
  windows.CloseAt(10);
  host.Run();
  std::vector<std::string> opened;
  for (const auto& e : log.entries) {
    if (e.what[0] == 'O') opened.push_back(e.what + " at " + std::to_string(static_cast<int>(e.at * 10)));
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"O 512x384 at 0", "O 1920x1080 full at 5", "O 800x600 at 9"}));
  ASSERT_EQ(sizes.size(), static_cast<size_t>(RecordedUpdates));
  EXPECT_EQ(sizes[25], "") << "the window's own size before F11";
  EXPECT_EQ(sizes[35], "512x384");
  EXPECT_EQ(sizes[45], "800x600");
  EXPECT_EQ(sizes[60], "") << "the window's own size after F11";
  EXPECT_EQ(game.updates, RecordedUpdates) << "the switches changed the run";
}

TEST_F(Watching, FocusLossAndIconifyDoNotSuspendTheRun) {
  windows.At(0.2, [](ScriptedWindows& w) { w.focused = false; });
  windows.At(0.4, [](ScriptedWindows& w) { w.iconified = true; });
  windows.At(0.6, [](ScriptedWindows& w) { w.iconified = false, w.focused = true; });
  windows.CloseAt(10);
  host.Run();
  EXPECT_EQ(log.Letters().find_first_of("PC"), std::string::npos) << log.Letters();
  EXPECT_EQ(game.updates, RecordedUpdates);
  EXPECT_NEAR(log.entries.back().at, RecordedUpdates * Period, 0.01);
}

}  // namespace
