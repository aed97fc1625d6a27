// A recorded game that the window shows instead of play (brakkel --replay
// FILE). The host knows the recording only through this interface, which the
// game side implements; the host paces the updates, keeps the player's input
// away from the game, shows the run full screen when the viewer asks, and
// ends the program when the run has ended.
#pragma once

#include <optional>
#include <string>

class VtWatchedReplay {
 public:
  virtual ~VtWatchedReplay() = default;

  // Reads and checks the file, before any window opens: nothing when the
  // replay can be watched, else the one-line reason why not.
  virtual std::optional<std::string> Open(const std::string& path) = 0;
  // The recorded virtual screen size: the size of the watching window.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Once the game exists and has started: plays the recorded game from its
  // start in place of the menu.
  virtual void Start() = 0;
  // Whether the recorded run is over (its last update has run).
  virtual bool Ended() = 0;
};
