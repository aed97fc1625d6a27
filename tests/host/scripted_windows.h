// A windowing layer for tests: no display, a clock the test controls and a
// script of window changes applied by the first event poll at or after their
// time. A wait for events jumps the clock to the next scripted change; with
// nothing left to wait for, the window closes so that the loop ends.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/host/null_window_system.h"

// What happened, in order, with the clock time at which it happened.
struct EventLog {
  struct Entry {
    std::string what;
    double at;
  };
  std::vector<Entry> entries;

  void Add(std::string what, double at) { entries.push_back({std::move(what), at}); }
  // The first letter of every entry: S start, U update, R render, P suspend,
  // C resume, K key, M mouse, O window opened.
  std::string Letters() const {
    std::string letters;
    for (const Entry& e : entries) letters += e.what.substr(0, 1);
    return letters;
  }
};

class ScriptedWindows : public NullWindowSystem {
 public:
  explicit ScriptedWindows(EventLog& log) : log(log) {}

  double now = 0;
  bool open = false;
  bool iconified = false;
  bool focused = true;
  std::set<int> heldKeys;
  int sleeps = 0;
  int opens = 0;
  VtWindowEvents* receiver = nullptr;

  // Applies change at the first poll at or after time at.
  void At(double at, std::function<void(ScriptedWindows&)> change) {
    script.push_back({at, std::move(change)});
    std::stable_sort(script.begin(), script.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
  }
  void CloseAt(double at) {
    At(at, [](ScriptedWindows& w) { w.open = false; });
  }

  double Time() override { return now; }
  void Sleep(double seconds) override {
    ++sleeps;
    now += std::max(1.0, std::round(seconds * 1000.0)) / 1000.0;
  }
  void PollEvents() override {
    while (!script.empty() && script.front().at <= now) {
      Step step = script.front();
      script.erase(script.begin());
      step.change(*this);
    }
  }
  void WaitEvents() override {
    if (script.empty()) {
      open = false;
      return;
    }
    now = std::max(now, script.front().at);
  }

  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override {
    ++opens;
    open = true;
    heldKeys.clear();
    receiver = events;
    log.Add("O " + std::to_string(desc.width) + "x" + std::to_string(desc.height) + (desc.fullscreen ? " full" : ""), now);
    return true;
  }
  bool WindowOpen() override { return open; }
  bool Iconified() override { return iconified; }
  bool Focused() override { return focused; }
  void WindowSize(int& width, int& height) override { width = 640, height = 480; }
  bool KeyPressed(int key) override { return heldKeys.count(key) > 0; }
  void CursorPos(double& x, double& y) override { x = 12, y = 34; }
  VtDisplayMode DesktopMode() override { return {1920, 1080, 8, 8, 8}; }

 private:
  struct Step {
    double at;
    std::function<void(ScriptedWindows&)> change;
  };
  EventLog& log;
  std::vector<Step> script;
};
