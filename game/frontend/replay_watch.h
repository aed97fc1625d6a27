// Watching a recorded game in the window (brakkel --replay FILE): the game's
// side of the host's watched replay. It reads and checks the file, and plays
// the recorded game through the game's own replay mode.
#pragma once

#include <string>

#include "host/watched_replay.h"

class c_ReplayWatch : public VtWatchedReplay {
 public:
  std::string Open(const std::string& path) override;
  int Width() const override;
  int Height() const override;
  void Start() override;
  bool Ended() override;
  void FlipFullScreen() override;
};
