// Watching a recorded game in the window (brakkel --replay FILE): the game's
// side of the host's watched replay. It reads and checks the file before the
// window opens, then plays the recorded game through the game's replay mode.
#pragma once

#include <optional>
#include <string>

#include "game/core/replay.h"
#include "host/watched_replay.h"

class c_ReplayWatch : public VtWatchedReplay {
 public:
  std::optional<std::string> Open(const std::string& path) override;
  int Width() const override { return replay.header.deviceWidth; }
  int Height() const override { return replay.header.deviceHeight; }
  void Start() override;
  bool Ended() override;

 private:
  VtReplay replay;
};
