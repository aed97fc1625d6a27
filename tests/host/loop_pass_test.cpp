// The main loop driven one pass at a time, as a platform that calls the
// program once a frame does (a browser), against a scripted windowing layer
// with a clock the test controls: the same updates and renders as the
// desktop loop, whatever the frame rate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/vt_game.h"
#include "tests/host/recording_delegate.h"
#include "tests/host/scripted_windows.h"

namespace {

constexpr double Period = 1.0 / 60;
// Frames come this long after a whole number of frame periods, so that a
// frame and an update due at the same moment do not race on rounding.
constexpr double FrameOffset = 0.0005;
// Bounds that end a test whose loop would otherwise never hand control back.
constexpr int MaxFrames = 100000;
constexpr int MaxPassesPerFrame = 100;

// A host, its game and its scripted window, the game asking for 60 updates a second.
struct Rig {
  Rig() {
    host.SetDelegate(&game);
    game.onStart = [this] { host.SetUpdateRate(60); };
  }
  EventLog log;
  ScriptedWindows windows{log};
  VtLoopGame host{&windows};
  RecordingDelegate game{log, [this] { return windows.now; }};
};

// One frame of a per-frame platform: passes until one says to sleep or to
// wait for events, which hands control back to the platform. False on Quit.
bool RunFrame(VtLoopGame& host) {
  for (int pass = 0; pass < MaxPassesPerFrame; ++pass) {
    const VtLoopNext next = host.RunPass();
    if (next.kind == VtLoopNext::Kind::Quit) return false;
    if (next.kind != VtLoopNext::Kind::Pass) return true;
  }
  ADD_FAILURE() << "a frame never handed control back";
  return false;
}

// The platform calls a frame every 1/framesPerSecond seconds, whatever the
// loop asked for, until a pass says Quit.
void RunPerFrame(Rig& rig, double framesPerSecond) {
  rig.host.StartRun();
  rig.windows.now = FrameOffset;
  for (int frame = 0; frame < MaxFrames; ++frame) {
    rig.windows.now += 1.0 / framesPerSecond;
    if (!RunFrame(rig.host)) return;
  }
  ADD_FAILURE() << "the loop never quit";
}

// The letters of a scenario under the desktop loop.
std::string DesktopLetters(const std::function<void(Rig&)>& scenario) {
  Rig desktop;
  scenario(desktop);
  desktop.host.Run();
  return desktop.log.Letters();
}

std::string Repeat(const std::string& part, int times) {
  std::string whole;
  for (int i = 0; i < times; ++i) whole += part;
  return whole;
}

struct FrameRateCase {
  double framesPerSecond;
  // The updates each frame runs before its one render.
  std::string frame;
  int frames;
};

TEST(LoopPass, EveryFrameRateGetsSixtyUpdatesInASecondWithOneRenderForEachFrameThatUpdated) {
  const FrameRateCase cases[] = {
      {60, "UR", 60},     // one update a frame, as the desktop loop runs them
      {30, "UUR", 30},    // a slow display: two updates, one render
      {144, "UR", 60},    // a fast display: frames without an update neither update nor render
  };
  for (const FrameRateCase& c : cases) {
    SCOPED_TRACE(c.framesPerSecond);
    Rig rig;
    rig.windows.CloseAt(1.008);
    RunPerFrame(rig, c.framesPerSecond);
    EXPECT_EQ(rig.log.Letters(), "OSR" + Repeat(c.frame, c.frames));
    EXPECT_EQ(rig.game.updates, 60);
  }
}

TEST(LoopPass, APerFrameCallerAndTheDesktopLoopRunTheSameScenariosAlike) {
  struct Scenario {
    const char* name;
    std::function<void(Rig&)> script;
  };
  const Scenario scenarios[] = {
      {"an idle second", [](Rig& r) { r.windows.CloseAt(1.008); }},
      {"a slow render: 4 updates, one render, the backlog dropped",
       [](Rig& r) {
         r.game.onRender = [&r] {
           if (r.game.renders == 3) r.windows.now += 10 * Period;
         };
         r.windows.CloseAt(0.29);
       }},
      {"iconified, then focused again",
       [](Rig& r) {
         r.game.onSuspend = [&r] { r.host.SetUpdateRate(5); };
         r.game.onResume = [&r] { r.host.SetUpdateRate(60); };
         r.windows.At(0.1, [](ScriptedWindows& w) { w.iconified = true, w.focused = false; });
         r.windows.At(0.5, [](ScriptedWindows& w) { w.iconified = false, w.focused = true; });
         r.windows.CloseAt(0.56);
       }},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Rig perFrame;
    s.script(perFrame);
    RunPerFrame(perFrame, 60);
    EXPECT_EQ(perFrame.log.Letters(), DesktopLetters(s.script));
  }
}

TEST(LoopPass, AStalledFrameCatchesUpFourUpdatesThenRestartsTheSchedule) {
  Rig rig;
  rig.game.onRender = [&rig] {
    if (rig.game.renders == 3) rig.windows.now += 10 * Period;  // the render after the second update
  };
  rig.windows.CloseAt(0.29);
  RunPerFrame(rig, 60);

  ASSERT_EQ(rig.log.Letters().substr(0, 14), "OSRURUR" "UUUUR" "UR");
  const auto& e = rig.log.entries;
  for (size_t i = 7; i <= 13; ++i) EXPECT_EQ(e[i].at, e[6].at + 10 * Period) << i;  // all in the stalled frame
  EXPECT_GE(e[14].at, e[13].at + Period) << "the backlog was not dropped";
}

TEST(LoopPass, WhileIconifiedFramesNeitherUpdateNorRenderAndFocusResumesWithAnUpdateAtOnce) {
  Rig rig;
  rig.windows.At(0.1, [](ScriptedWindows& w) { w.iconified = true, w.focused = false; });
  rig.windows.At(0.5, [](ScriptedWindows& w) { w.iconified = false, w.focused = true; });
  rig.windows.CloseAt(0.56);
  RunPerFrame(rig, 60);

  const std::string letters = rig.log.Letters();
  const size_t suspend = letters.find('P');
  ASSERT_NE(suspend, std::string::npos);
  EXPECT_EQ(letters.substr(suspend, 4), "PCUR") << "something ran while iconified";
  const auto& e = rig.log.entries;
  EXPECT_GE(e[suspend].at, 0.1);
  EXPECT_GE(e[suspend + 1].at, 0.5);
  EXPECT_LT(e[suspend + 1].at, 0.5 + Period) << "the frame after focus came back did not resume";
  EXPECT_EQ(e[suspend + 2].at, e[suspend + 1].at) << "the update after resuming waited";
}

// A window system whose window never opens, as a browser's canvas without WebGL.
struct WindowsThatCannotOpen : ScriptedWindows {
  using ScriptedWindows::ScriptedWindows;
  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override {
    ScriptedWindows::OpenWindow(desc, events);
    open = false;
    return false;
  }
};

TEST(LoopPass, AFirstWindowThatDoesNotOpenStartsNoGameDrawsNothingAndTheFirstPassEndsTheRun) {
  EventLog log;
  WindowsThatCannotOpen windows{log};
  VtLoopGame host{&windows};
  RecordingDelegate game{log, [&windows] { return windows.now; }};
  host.SetDelegate(&game);
  host.StartRun();
  EXPECT_EQ(host.RunFrame().kind, VtLoopNext::Kind::Quit);
  EXPECT_EQ(log.Letters(), "O") << "the game started or drew without a window";
}

// A machine too slow for the game's rate: every update costs more than its
// period, so the schedule is always behind. Each frame the platform asks
// for runs one batch of updates, renders once and hands control back; the
// game plays slower instead of holding the page.
TEST(LoopPass, OnAMachineTooSlowForTheRateEachFrameRunsOneBatchRendersOnceAndReturns) {
  const double costs[] = {1.5, 3.0};  // an update's cost in update periods
  for (const double cost : costs) {
    SCOPED_TRACE(cost);
    Rig rig;
    rig.game.onUpdate = [&rig, cost] { rig.windows.now += cost * Period; };
    rig.windows.CloseAt(1.0);
    rig.host.StartRun();
    const int startRenders = rig.game.renders;
    int frames = 0;
    for (; frames < MaxFrames; ++frames) {
      const int updates = rig.game.updates, renders = rig.game.renders;
      rig.windows.now += Period;  // the browser's next frame
      const VtLoopNext next = rig.host.RunFrame();
      if (next.kind == VtLoopNext::Kind::Quit) break;
      EXPECT_NE(next.kind, VtLoopNext::Kind::Pass) << "frame " << frames;
      EXPECT_EQ(rig.game.renders - renders, 1) << "frame " << frames;
      EXPECT_EQ(rig.game.updates - updates, 4) << "frame " << frames;
    }
    EXPECT_LT(frames, MaxFrames) << "the run never ended";
    // Slower, not frozen: every frame played, and fewer updates than the
    // clock's 60 a second.
    EXPECT_EQ(rig.game.renders - startRenders, frames);
    EXPECT_GT(rig.game.updates, 0);
    EXPECT_LT(rig.game.updates, 60);
  }
}

}  // namespace
