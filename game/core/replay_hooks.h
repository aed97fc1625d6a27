// What the game object asks of its replay session: recording every game and
// watching a recorded one. The session lives above the core, in
// game/frontend/replay_session.cpp, which makes the one each game object
// owns; the core reaches it only through this interface.
#pragma once

#include <cstdint>
#include <string>

class c_MyApp;
struct VtReplay;
enum class VtReplayEventKind : uint8_t;

class c_ReplayHooks {
 public:
  virtual ~c_ReplayHooks() = default;

  // The c_MyApp operations of the same names (see my_app.h) are these.
  virtual void Start(const VtReplay& replay) = 0;
  virtual bool Ended(const c_MyApp& app) const = 0;
  virtual bool Watching() const = 0;
  virtual uint32_t Updates() const = 0;
  virtual std::string FinishRecording(int score, int level) = 0;
  virtual void Update(c_MyApp& app) = 0;
  virtual bool Event(VtReplayEventKind kind, int a) = 0;
  virtual int GameClock(int gameMode) = 0;
};

// A new session, recording nothing yet; the game object frees it.
c_ReplayHooks* vt_replay_NewSession();
