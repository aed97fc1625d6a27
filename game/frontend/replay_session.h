// The game's side of replays: what c_MyApp keeps while it records a game or
// plays one back (see the replay section of my_app.h).
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/replay.h"

class c_ReplaySession {
 public:
  c_ReplayRecorder recorder;
  // The window size the recording saw last.
  int recordedWidth = 0, recordedHeight = 0;

  // Watching: the replay, its player, and how far the run is.
  const VtReplay* watched = nullptr;
  std::optional<c_ReplayPlayer> player;
  // The window size the recording's render saw, as far as the run is.
  int windowWidth = 0, windowHeight = 0;
  bool startPending = false;
  bool started = false;
  // True while a recorded suspend or resume is being applied, the only time
  // the lifecycle callbacks act when watching.
  bool applyingEvent = false;
};
