// The host's event rules, its window re-opening and the window events that
// reach the game, with a recording delegate and a scripted windowing layer.
#include <gtest/gtest.h>

#include "host/vt_game.h"
#include "input/key_codes.h"
#include "tests/host/recording_delegate.h"
#include "tests/host/scripted_windows.h"

namespace {

constexpr int KeyDown = c_VtGameEvent::KeyDown;
constexpr int KeyUp = c_VtGameEvent::KeyUp;

class HostEvents : public ::testing::Test {
 protected:
  // Until the host's start, nothing sent to the host reaches this delegate; the first test relies
  // on that.
  void SetUp() override { host.SetDelegate(&game); }

  // The whole text of each entry, for checks of event arguments that single letters cannot show.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& e : log.entries) texts.push_back(e.what);
    return texts;
  }
  // One key event and one mouse event; they log as K and M.
  void SendInput() {
    host.KeyEvent(KeyDown, 65);
    host.MouseEvent(c_VtGameEvent::MouseMove, -1, 3, 4);
  }

  EventLog log;
  ScriptedWindows windows{log};
  VtLoopGame host{&windows};
  // The delegate stamps each entry with the scripted clock, so times follow windows.now.
  RecordingDelegate game{log, [this] { return windows.now; }};
};

TEST_F(HostEvents, NothingReachesTheGameBeforeItStartsAndItStartsOnce) {
  host.SuspendGame();
  host.ResumeGame();
  host.UpdateGame();
  host.RenderGame();
  SendInput();
  EXPECT_EQ(log.Letters(), "");

  // Started() is already true inside the start handler, so the nested StartGame is ignored and the
  // log keeps a single S.
  game.onStart = [this] {
    EXPECT_TRUE(host.Started());
    host.StartGame();  // nested: already started
  };
  host.StartGame();
  host.StartGame();
  EXPECT_EQ(log.Letters(), "S");
}

TEST_F(HostEvents, SuspendAndResumeAlternateAndSeeTheirNewState) {
  game.onSuspend = [this] { EXPECT_TRUE(host.Suspended()); };
  game.onResume = [this] { EXPECT_FALSE(host.Suspended()); };
  host.StartGame();
  host.ResumeGame();  // not suspended: nothing
  host.SuspendGame();
  host.SuspendGame();
  host.ResumeGame();
  host.ResumeGame();
  // S start, P suspend, C resume: the second suspend and both extra resumes are ignored, leaving
  // one of each.
  EXPECT_EQ(log.Letters(), "SPC");
}

TEST_F(HostEvents, WhileSuspendedRendersAndInputArriveButUpdatesDoNot) {
  host.StartGame();
  host.SuspendGame();
  host.UpdateGame();
  host.RenderGame();
  SendInput();
  // The update is dropped, but the render (R), the key (K) and the mouse move (M) still reach the
  // suspended game.
  EXPECT_EQ(log.Letters(), "SPRKM");
}

TEST_F(HostEvents, CloseRequestBecomesTheCloseKeysPressAndRelease) {
  host.SetWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
  host.StartGame();
  windows.receiver->OnWindowClose();
  // A close request turns into a press (K 1) and then a release (K 2) of key 432.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"O 640x480", "S", "K 1 432", "K 2 432"}));
}

TEST_F(HostEvents, WindowEventsReachTheGameTranslated) {
  host.SetWindow(640, 480, 8, 8, 8, 0, 0, 0, false);
  host.StartGame();
  windows.receiver->OnKey(vt_keys::Enter, VtKeyAction::Press);
  windows.receiver->OnKey(vt_keys::Enter, VtKeyAction::Release);
  windows.receiver->OnChar('a');
  windows.receiver->OnMouseButton(vt_window_MouseRight, VtKeyAction::Press);
  windows.receiver->OnMousePos(5, 6);
  // The Enter press also yields a character event (K 3 13). The release gives K 2 13 and
  // OnChar('a') gives K 3 97. The right button press logs M 4 1 and the move logs M 6 -1.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"O 640x480", "S", "K 1 13", "K 3 13", "K 2 13", "K 3 97", "M 4 1",
                                               "M 6 -1"}));
}

TEST_F(HostEvents, ReopeningReleasesHeldKeysBeforeTheNewWindowOpens) {
  // Each SetWindow below raises this counter by one, whether or not the game has started.
  const int seq = vt_graphics_ContextSeq;
  windows.heldKeys = {vt_keys::Left, vt_keys::Shift};
  // No K entries come before the S here because the game has not started, yet the window still
  // opens and logs O 640x480.
  host.SetWindow(640, 480, 8, 8, 8, 0, 0, 0, false);  // not started: the releases are ignored
  EXPECT_EQ(vt_graphics_ContextSeq, seq + 1);

  host.StartGame();
  windows.heldKeys = {vt_keys::Left, vt_keys::Shift};
  host.SetWindow(1920, 1080, 8, 8, 8, 0, 0, 0, true);
  EXPECT_EQ(vt_graphics_ContextSeq, seq + 2);
  // Left (37) and then Shift (16) are released, in held order, before the new window's O entry.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"O 640x480", "S", "K 2 37", "K 2 16", "O 1920x1080 full"}));
}

TEST_F(HostEvents, ClockGivesWholeMillisecondsWrappingAt32Bits) {
  windows.now = 1.2349;
  // Truncated, not rounded: 1.2349 s is 1234.9 ms, which gives 1234.
  EXPECT_EQ(host.Millisecs(), 1234);
  windows.now = 3.0e6;  // 3e9 ms, past the largest 32-bit int
  // 3e9 ms is past 2147483647, so it wraps to 3000000000 − 4294967296 = −1294967296.
  EXPECT_EQ(host.Millisecs(), static_cast<int>(3000000000LL - 4294967296LL));
}

}  // namespace
