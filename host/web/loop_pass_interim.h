// The main loop one pass at a time, until the host provides it itself: the
// same steps as VtGlfwGame::Run, returning where Run would sleep or wait.
#pragma once

#include "host/vt_game.h"

struct VtLoopNext {
  enum class Kind { Pass, Sleep, WaitEvents, Quit };
  Kind kind;
  double seconds;
};

class VtWebGame : public VtVantelGame {
 public:
  using VtVantelGame::VtVantelGame;

  void StartRun() {
    OpenFirstWindow();
    StartGame();
    if (watched) watched->Start();
    RenderGame();
    LoadWindowIcon();
  }

  VtLoopNext RunPass() {
    windows->PollEvents();
    if (!windows->WindowOpen() || WatchingOver()) return {VtLoopNext::Kind::Quit, 0};
    FollowWindowState();
    if (updateRate == 0 || suspended) {
      if (!iconified) RenderGame();
      return {VtLoopNext::Kind::WaitEvents, 0};
    }
    const double delay = nextUpdate - windows->Time();
    if (delay > 0) return {VtLoopNext::Kind::Sleep, delay};
    if (!RunUpdateBatch()) {
      RenderGame();
      if (updateRate != 0) nextUpdate = windows->Time();
    }
    return {VtLoopNext::Kind::Pass, 0};
  }
};
