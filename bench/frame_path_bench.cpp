// The longest frame on a player's whole path through the real game in a real
// window: the main menu, Enter to start the game mode it shows, 20 seconds of play with
// the steering bot (the play tune starts during the intro), the ball carried
// past the top of the tower so that the next tower is built, more play, the
// ball dropped out of view, the game-over panel and the score saved, and the
// menu again; first in the 640 by 480 window, then once more in a window of
// the screen's 1280 by 720 with the "-hd2" images. The frames in which the
// play tune starts (with each tower) are reported on their own. Every frame is one update and one render (swap included), timed
// by the processor time of the game's thread, which a busy machine does not
// inflate the way it does wall time.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstdio>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/windowed_game.h"
#include "game/sim/bot_at_keyboard.h"
#include "input/key_codes.h"
#include "game/core/ball.h"

// Files the game opens, counted by wrapping the C library's openers (the
// game's files go through fopen, the state file through open).
namespace {
int filesOpened = 0;
}

extern "C" FILE* fopen(const char* path, const char* mode) {
  static auto real = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
  ++filesOpened;
  return real(path, mode);
}

extern "C" int open(const char* path, int flags, ...) {
  static auto real = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, "open"));
  va_list arguments;
  va_start(arguments, flags);
  const int mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, int) : 0;
  va_end(arguments);
  ++filesOpened;
  return real(path, flags, mode);
}

namespace {

constexpr int UpdatesPerSecond = 60;

enum Phase { Menu, GameStart, Play, NextTower, GameOver, BackInMenu, PhaseCount };
const char* const PhaseNames[PhaseCount] = {"menu", "game_start", "play", "next_tower", "game_over", "menu_again"};

struct FrameTimes {
  std::vector<double> cpu, wall;
  double phaseWorst[PhaseCount] = {};
  int phaseFiles[PhaseCount] = {};
  long phaseAllocations[PhaseCount] = {};  // the game's own (C++) allocations
  int worstPhase = 0;
  int worstFrame = 0;
  double worst = 0;
  // The frames in which the play tune started, processor and wall time.
  std::vector<double> tuneStartCpu, tuneStartWall;
  // Processor time of every frame without its buffer swap (the driver
  // presenting the frame).
  std::vector<double> withoutSwap;

  void Add(Phase phase, double cpuMicros, double wallMicros) {
    if (cpuMicros > phaseWorst[phase]) phaseWorst[phase] = cpuMicros;
    if (cpuMicros > worst) {
      worst = cpuMicros;
      worstPhase = phase;
      worstFrame = static_cast<int>(cpu.size());
    }
    cpu.push_back(cpuMicros);
    wall.push_back(wallMicros);
  }
};

class PathRun {
 public:
  PathRun() : game(vt_window_Width, vt_window_Height), bot(game.Host()) {}

  void Run() {
    game.FinishLoading();
    Frames(Menu, 2 * UpdatesPerSecond, false);

    // Enter held on the game mode the carousel rests on, as a player starts.
    game.Host().KeyEvent(c_VtGameEvent::KeyDown, vt_keys::Enter);
    Frames(GameStart, 1, false);
    game.Host().KeyEvent(c_VtGameEvent::KeyUp, vt_keys::Enter);
    while (App().screen != c_MyApp::ScreenPlay && frames < 100000) Frames(GameStart, 1, false);
    Frames(Play, 20 * UpdatesPerSecond, true);

    // Carried above the top row: the next update builds the next tower.
    App().player[vt_ball::Row] = -5;
    App().player[vt_ball::Speed] = 0;
    startLevel = App().level;
    Frames(NextTower, 1, false);
    bot.p_Reset();
    Frames(Play, 5 * UpdatesPerSecond, true);

    // Dropped below the play area: the ball falls out of view and the game ends.
    bot.p_Release();
    App().player[vt_ball::Row] += 40;
    while (App().screen == c_MyApp::ScreenPlay && frames < 100000) Frames(GameOver, 1, false);
    Frames(BackInMenu, 2 * UpdatesPerSecond, false);
  }

  c_MyApp& App() { return game.App(); }
  // A new window of that size (the game reloads its images); the next Run
  // starts timing afresh.
  void Resize(int width, int height) {
    game.Resize(width, height);
    times = FrameTimes();
    bot.p_Reset();
  }

  FrameTimes times;
  int startLevel = 0;
  int frames = 0;

 private:
  void Frames(Phase phase, int count, bool steer) {
    for (int i = 0; i < count; ++i) {
      if (steer && App().screen == c_MyApp::ScreenPlay) bot.p_Steer(App());
      const int opened = filesOpened;
      const int tunePlaying = App().musicStreamPlaying;
      const double swap = game.SwapCpuMicros();
      bench::AllocationScope allocations;
      const double cpu = bench::ThreadCpuMicros(), wall = bench::WallMicros();
      game.Frame();
      const double cpuTaken = bench::ThreadCpuMicros() - cpu, wallTaken = bench::WallMicros() - wall;
      times.phaseAllocations[phase] += allocations.NewCount();
      times.Add(phase, cpuTaken, wallTaken);
      times.withoutSwap.push_back(cpuTaken - (game.SwapCpuMicros() - swap));
      times.phaseFiles[phase] += filesOpened - opened;
      if (tunePlaying == 0 && App().musicStreamPlaying == 1) {
        times.tuneStartCpu.push_back(cpuTaken);
        times.tuneStartWall.push_back(wallTaken);
      }
      ++frames;
    }
  }

  bench::WindowedGame game;
  c_BotAtKeyboard bot;
};

// The frame-time figures of one run of the path, their names ending in suffix.
void ReportFrameTimes(benchmark::State& state, const FrameTimes& t, const std::string& suffix) {
  state.counters["worst_frame_ms" + suffix] = t.worst / 1000;
  state.counters["median_frame_ms" + suffix] = bench::Median(t.cpu) / 1000;
  state.counters["median_frame_wall_ms" + suffix] = bench::Median(t.wall) / 1000;
  std::vector<double> wall = t.wall;
  std::sort(wall.begin(), wall.end());
  state.counters["frame_wall_p99_ms" + suffix] = wall.empty() ? 0 : wall[wall.size() * 99 / 100] / 1000;
  state.counters["worst_frame_without_swap_ms" + suffix] = bench::Maximum(t.withoutSwap) / 1000;
  state.counters["median_frame_without_swap_ms" + suffix] = bench::Median(t.withoutSwap) / 1000;
  state.counters["worst_phase" + suffix] = t.worstPhase;
  state.counters["worst_frame_number" + suffix] = t.worstFrame;
  for (int phase = 0; phase < PhaseCount; ++phase)
    state.counters[std::string("worst_") + PhaseNames[phase] + "_ms" + suffix] = t.phaseWorst[phase] / 1000;
}

// The path in the 640 by 480 window, then again after the window has grown
// to the screen's 1280 by 720 (every image reloaded at "-hd2").
void BM_PlayerPathFrames(benchmark::State& state) {
  for (auto _ : state) {
    PathRun run;
    run.Run();
    const FrameTimes& t = run.times;
    ReportFrameTimes(state, t, "");
    state.counters["tune_starts"] = static_cast<double>(t.tuneStartCpu.size());
    state.counters["tune_start_frame_ms"] = bench::Maximum(t.tuneStartCpu) / 1000;
    state.counters["tune_start_frame_wall_ms"] = bench::Maximum(t.tuneStartWall) / 1000;
    for (int phase = 0; phase < PhaseCount; ++phase) {
      state.counters[std::string("files_opened_") + PhaseNames[phase]] = t.phaseFiles[phase];
      state.counters[std::string("allocations_") + PhaseNames[phase]] = static_cast<double>(t.phaseAllocations[phase]);
    }
    state.counters["frames"] = run.frames;
    state.counters["towers_built"] = run.App().level - run.startLevel;
    if (run.App().screen != c_MyApp::ScreenMenu) state.SkipWithError("the path did not end in the menu");

    run.Resize(1280, 720);
    run.Run();
    ReportFrameTimes(state, run.times, "_1280x720");
    if (run.App().screen != c_MyApp::ScreenMenu) state.SkipWithError("the path did not end in the menu at 1280x720");
  }
}
BENCHMARK(BM_PlayerPathFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
