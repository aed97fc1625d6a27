// A delegate that writes every event it receives to an EventLog, with hooks
// through which a test acts from inside the game's handlers.
#pragma once

#include <functional>
#include <string>

#include "host/vt_game.h"
#include "tests/host/scripted_windows.h"

// Each lifecycle call logs its letter (S, P, C, U, R) at the test's clock time, then runs its hook
// if one is set. Key and mouse calls log their event and data but not the mouse position. The
// counters let a hook or a fake replay tell how far the game has run.
class RecordingDelegate : public VtGameDelegate {
 public:
  RecordingDelegate(EventLog& log, std::function<double()> clock) : log(log), clock(std::move(clock)) {}

  std::function<void()> onStart, onSuspend, onResume, onUpdate, onRender;
  int updates = 0;
  int renders = 0;

  void StartGame() override { Record("S", onStart); }
  void SuspendGame() override { Record("P", onSuspend); }
  void ResumeGame() override { Record("C", onResume); }
  // The count rises before the log entry and the hook, so an onUpdate hook sees 1 during the first
  // update.
  void UpdateGame() override {
    ++updates;
    Record("U", onUpdate);
  }
  void RenderGame() override {
    ++renders;
    Record("R", onRender);
  }
  void KeyEvent(int event, int data) override {
    log.Add("K " + std::to_string(event) + " " + std::to_string(data), clock());
  }
  void MouseEvent(int event, int data, float x, float y) override {
    log.Add("M " + std::to_string(event) + " " + std::to_string(data), clock());
  }

 private:
  void Record(const char* what, const std::function<void()>& hook) {
    log.Add(what, clock());
    if (hook) hook();
  }
  EventLog& log;
  std::function<double()> clock;
};
