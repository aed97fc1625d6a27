// The game's side of replays: what c_MyApp keeps while it records a game or
// plays one back (see the replay section of my_app.h), behind the core's
// c_ReplayHooks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/replay.h"
#include "game/core/replay_hooks.h"

class c_ReplaySession : public c_ReplayHooks {
 public:
  void Start(const VtReplay& replay) override;
  bool Ended(const c_MyApp& app) const override;
  bool Watching() const override { return watched != nullptr; }
  uint32_t Updates() const override { return player ? player->Next() : 0; }
  std::string FinishRecording(int score, int level) override;
  void Update(c_MyApp& app) override;
  bool Event(VtReplayEventKind kind, int a) override;
  int GameClock(int gameMode) override;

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
