// The main loop's schedule, run against a scripted windowing layer with a
// clock the test controls.
#include <gtest/gtest.h>

#include "host/vt_game.h"
#include "tests/host/recording_delegate.h"
#include "tests/host/scripted_windows.h"

namespace {

// One update period at 60 updates a second, about 16.7 ms.
constexpr double Period = 1.0 / 60;

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetDelegate(&game);
    // Every test starts at rate 60 unless it replaces this handler, as the rate-zero test does.
    game.onStart = [this] { host.SetUpdateRate(60); };
  }

  // The entries written with the given letter.
  std::vector<EventLog::Entry> All(char letter) const {
    std::vector<EventLog::Entry> found;
    for (const auto& e : log.entries)
      if (e.what[0] == letter) found.push_back(e);
    return found;
  }
  // Index of the only entry with the given letter.
  size_t Only(char letter) const {
    size_t index = log.entries.size();
    for (size_t i = 0; i < log.entries.size(); ++i) {
      if (log.entries[i].what[0] != letter) continue;
      EXPECT_EQ(index, log.entries.size()) << "more than one " << letter;
      index = i;
    }
    EXPECT_LT(index, log.entries.size()) << "no " << letter;
    return index;
  }

  EventLog log;
  ScriptedWindows windows{log};
  VtLoopGame host{&windows};
  RecordingDelegate game{log, [this] { return windows.now; }};
};

TEST_F(MainLoop, IdleSecondRendersEachOfItsSixtyUpdatesAtOnce) {
  // Just past 60 periods (1.0 s), so the sixtieth update at 1.0 still runs before the close.
  windows.CloseAt(1.008);
  host.Run();

  std::string expected = "OSR";  // the window opens, the game starts, the first frame comes before any update
  for (int i = 0; i < 60; ++i) expected += "UR";
  ASSERT_EQ(log.Letters(), expected);
  EXPECT_EQ(log.entries[0].what, "O 640x480");
  EXPECT_GE(log.entries[3].at, Period) << "the first update is one period after the rate is set";
  // Updates sit at odd indexes 3, 5, …, each with its render at the next index and the same time.
  // Within 1.5 ms, consecutive updates are one period apart.
  for (size_t i = 3; i < log.entries.size(); i += 2) {
    EXPECT_EQ(log.entries[i + 1].at, log.entries[i].at) << "render " << i << " did not follow its update";
    if (i > 3) {
      EXPECT_NEAR(log.entries[i].at - log.entries[i - 2].at, Period, 0.0015);
    }
  }
  // At most three sleeps per update; more would mean busy waiting.
  EXPECT_LE(windows.sleeps, 3 * 60) << "the loop spins instead of sleeping";
}

TEST_F(MainLoop, SlowRenderGivesFourUpdatesOneRenderAndARestartedSchedule) {
  game.onRender = [this] {
    // The clock jumps ten periods, so ten updates are owed when the render returns.
    if (game.renders == 3) windows.now += 10 * Period;  // the render after the second update
  };
  windows.CloseAt(0.3);
  host.Run();

  const std::string letters = log.Letters();
  // Indexes 7–10 are four updates, 11 the render, then 12–13 an update and a render at once. The
  // remaining owed periods are dropped, which the check on entry 14 confirms.
  ASSERT_EQ(letters.substr(0, 14), "OSRURUR" "UUUUR" "UR");
  const auto& e = log.entries;
  const double afterSlowRender = e[6].at + 10 * Period;
  for (size_t i = 7; i <= 13; ++i) EXPECT_EQ(e[i].at, afterSlowRender) << i;  // batch, then an update at once
  EXPECT_EQ(e[14].what, "U");
  EXPECT_GE(e[14].at, afterSlowRender + Period) << "the backlog was not dropped";
}

TEST_F(MainLoop, RateZeroNeverUpdatesAndRendersOnEveryWakeUp) {
  game.onStart = nullptr;
  // Empty events only wake the loop; with no rate set, each wake-up renders once.
  for (double at : {0.1, 0.2, 0.3}) windows.At(at, [](ScriptedWindows&) {});
  windows.CloseAt(0.4);
  host.Run();

  EXPECT_EQ(log.Letters(), "OSRRRRR");
  std::vector<double> renderTimes;
  for (const auto& e : All('R')) renderTimes.push_back(e.at);
  // Two renders come at time 0, then one at each scripted wake-up; the close at 0.4 adds none.
  EXPECT_EQ(renderTimes, (std::vector<double>{0, 0, 0.1, 0.2, 0.3}));
}

TEST_F(MainLoop, RateSetToZeroInsideAnUpdateEndsTheBatchWithARender) {
  game.onRender = [this] {
    if (game.renders == 3) windows.now += 10 * Period;
  };
  game.onUpdate = [this] {
    // The third update is the first of the catch-up batch. Setting the rate to zero there ends the
    // batch after one update, which is followed by its render (UR).
    if (game.updates == 3) host.SetUpdateRate(0);  // first update of the catch-up batch
  };
  host.Run();  // nothing is scripted: the first wait for events ends the run

  // The final R comes before the loop waits for events with nothing scripted, which ends the run.
  EXPECT_EQ(log.Letters(), "OSRURUR" "UR" "R");
}

TEST_F(MainLoop, IconifySuspendsOnceAndStopsRenderingUntilFocusResumesWithAnImmediateUpdate) {
  game.onSuspend = [this] { host.SetUpdateRate(5); };  // what the game does
  game.onResume = [this] { host.SetUpdateRate(60); };
  windows.At(0.1, [](ScriptedWindows& w) { w.iconified = true, w.focused = false; });
  // This wake-up, while iconified, must produce neither an update nor a render; the check that C
  // follows P right away shows that.
  windows.At(0.3, [](ScriptedWindows&) {});  // an event while iconified
  windows.At(0.5, [](ScriptedWindows& w) { w.iconified = false, w.focused = true; });
  windows.CloseAt(0.55);
  host.Run();

  const size_t suspend = Only('P');
  const size_t resume = Only('C');
  const auto& e = log.entries;
  EXPECT_EQ(resume, suspend + 1) << "something ran while iconified";
  EXPECT_GE(e[suspend].at, 0.1);
  EXPECT_EQ(e[resume].at, 0.5);
  // Guards the two indexes read below.
  ASSERT_GT(e.size(), resume + 2);
  EXPECT_EQ(e[resume + 1].what, "U");
  EXPECT_EQ(e[resume + 1].at, 0.5) << "the update after resuming waited";
  EXPECT_EQ(e[resume + 2].what, "R");
}

TEST_F(MainLoop, LossOfFocusThenIconifyKeepsRenderingOnEveryWakeUp) {
  windows.At(0.1, [](ScriptedWindows& w) { w.focused = false; });
  windows.At(0.2, [](ScriptedWindows&) {});
  windows.At(0.3, [](ScriptedWindows& w) { w.iconified = true; });
  windows.At(0.4, [](ScriptedWindows&) {});
  windows.CloseAt(0.5);
  host.Run();

  const size_t suspend = Only('P');
  std::string after;
  std::vector<double> renderTimes;
  for (size_t i = suspend + 1; i < log.entries.size(); ++i) {
    after += log.entries[i].what;
    renderTimes.push_back(log.entries[i].at);
  }
  // After the suspend there are no updates, only renders. Iconifying at 0.3 after focus was lost
  // does not stop them, unlike the iconify-while-focused test.
  EXPECT_EQ(after, "RRRR");
  EXPECT_EQ(renderTimes, (std::vector<double>{log.entries[suspend].at, 0.2, 0.3, 0.4}));
}

}  // namespace
