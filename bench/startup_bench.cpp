// The real game program measured from outside, under X:
//  - start-up: from just before the process is created to the return of its
//    first buffer swap, and to the first swap of a main-menu frame (the
//    loader's screen, cleared to vt_assets::LoaderBackground, comes in between); also the
//    processor time of the process until its first swap, how much of it
//    went before the window was opened (loading the program and its
//    libraries, start-up code) and how much into opening the window with its
//    OpenGL context (the driver) — the processor times count every thread,
//    the audio device's opening on its worker thread included;
//  - the same first swap of the smallest program that opens such a window
//    (empty_window.c): the floor that the driver and the display set;
//  - peak resident memory in the 640 by 480 window at the menu, and after F11
//    (full screen at the desktop's 1280 by 720: every "-hd2" image) with a
//    game started; also the peak reached while the full-screen loader ran
//    (read as the menu comes back, before the game starts) and the resident
//    memory in full-screen play.
// Swaps and windows are reported by a small library loaded into the game with
// LD_PRELOAD (startup_probe_shim.c). Keys are typed with xdotool. The game runs
// in a scratch folder, with OpenAL Soft's null output.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "game/core/asset_table.h"

namespace {

constexpr int SwapTimeoutMillis = 20000;

long long MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Swap {
  long long nanos = 0;
  long long cpuNanos = 0;  // processor time of the game's process
  int red = 0, green = 0, blue = 0;
  bool LoaderScreen() const {
    using vt_assets::LoaderBackground;
    return red == LoaderBackground[0] && green == LoaderBackground[1] && blue == LoaderBackground[2];
  }
};

// One run of a program (the game unless named) with the swap probe loaded.
class GameProcess {
 public:
  explicit GameProcess(const char* program = BRAKKEL_GAME) {
    bench::UseNullAudio();
    bench::EnterScratchFolder();
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    started = MonotonicNanos();
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      setenv("BRAKKEL_PROBE_FD", fd.c_str(), 1);
      setenv("LD_PRELOAD", BRAKKEL_PROBE_SHIM, 1);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    swaps = fds[0];
  }
  ~GameProcess() {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(swaps);
    // The X server takes a moment to drop a killed program's connections
    // and refuses new ones meanwhile.
    usleep(300000);
  }

  // The next swap, or false when none came in time (or the game ended).
  // Window reports on the way are added up.
  bool NextSwap(Swap& swap) {
    for (;;) {
      size_t end;
      while ((end = pending.find('\n')) == std::string::npos) {
        pollfd ready{swaps, POLLIN, 0};
        char bytes[4096];
        if (poll(&ready, 1, SwapTimeoutMillis) <= 0) return false;
        const ssize_t got = read(swaps, bytes, sizeof bytes);
        if (got <= 0) return false;
        pending.append(bytes, static_cast<size_t>(got));
      }
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      long long windowStart = 0, windowNanos = 0;
      if (std::sscanf(line.c_str(), "window %lld %lld", &windowStart, &windowNanos) == 2) {
        if (windowCpuNanos == 0) firstWindowCpuStart = windowStart;
        windowCpuNanos += windowNanos;
        continue;
      }
      return std::sscanf(line.c_str(), "swap %lld %lld %d %d %d", &swap.nanos, &swap.cpuNanos, &swap.red,
                         &swap.green, &swap.blue) == 5;
    }
  }

  // Processor time spent opening windows so far, and the process's processor
  // time when it began opening its first one.
  double WindowCpuMillis() const { return static_cast<double>(windowCpuNanos) / 1e6; }
  double BeforeWindowCpuMillis() const { return static_cast<double>(firstWindowCpuStart) / 1e6; }

  // Swaps until a menu frame follows loader frames; its swap time, or -1.
  long long WaitForMenu() {
    Swap swap;
    bool loading = false;
    while (NextSwap(swap)) {
      if (swap.LoaderScreen()) loading = true;
      else if (loading) return swap.nanos;
    }
    return -1;
  }

  bool SkipSwaps(int count) {
    Swap swap;
    for (int i = 0; i < count; ++i)
      if (!NextSwap(swap)) return false;
    return true;
  }

  // Fields of /proc/<pid>/status in MB: "VmHWM:" the peak resident memory,
  // "RssFile:" the resident pages of mapped files (the program and its
  // libraries), -1 when missing.
  double StatusMb(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size()) / 1024;
    return -1;
  }

  double MillisSinceStart(long long nanos) const { return static_cast<double>(nanos - started) / 1e6; }

 private:
  pid_t pid = -1;
  long long windowCpuNanos = 0, firstWindowCpuStart = 0;
  int swaps = -1;
  std::string pending;
  long long started = 0;
};

bool TypeKey(const char* key) {
  const std::string command = std::string("xdotool key --delay 50 ") + key + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void BM_StartUp(benchmark::State& state) {
  std::vector<double> firstFrame, firstFrameCpu, beforeWindowCpu, windowCpu, menu;
  for (auto _ : state) {
    GameProcess game;
    Swap first;
    if (!game.NextSwap(first)) {
      state.SkipWithError("the game swapped no frame");
      return;
    }
    const long long menuAt = game.WaitForMenu();
    if (menuAt < 0) {
      state.SkipWithError("the game showed no menu");
      return;
    }
    firstFrame.push_back(game.MillisSinceStart(first.nanos));
    firstFrameCpu.push_back(static_cast<double>(first.cpuNanos) / 1e6);
    windowCpu.push_back(game.WindowCpuMillis());
    beforeWindowCpu.push_back(game.BeforeWindowCpuMillis());
    menu.push_back(game.MillisSinceStart(menuAt));
  }
  state.counters["startup_first_frame_ms"] = bench::Median(firstFrame);
  state.counters["startup_menu_ms"] = bench::Median(menu);
  state.counters["startup_first_frame_max_ms"] = bench::Maximum(firstFrame);
  state.counters["startup_first_frame_cpu_ms"] = bench::Median(firstFrameCpu);
  state.counters["startup_window_cpu_ms"] = bench::Median(windowCpu);
  state.counters["startup_before_window_cpu_ms"] = bench::Median(beforeWindowCpu);
}
BENCHMARK(BM_StartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor under the game's first frame: the smallest program that opens a
// window with an OpenGL context the same way and swaps one cleared frame.
void BM_EmptyWindowStartUp(benchmark::State& state) {
  std::vector<double> firstFrame;
  for (auto _ : state) {
    GameProcess program(BRAKKEL_EMPTY_WINDOW);
    Swap first;
    if (!program.NextSwap(first)) {
      state.SkipWithError("the empty window swapped no frame");
      return;
    }
    firstFrame.push_back(program.MillisSinceStart(first.nanos));
  }
  state.counters["startup_floor_first_frame_ms"] = bench::Median(firstFrame);
}
BENCHMARK(BM_EmptyWindowStartUp)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PeakResidentMemory(benchmark::State& state) {
  for (auto _ : state) {
    GameProcess game;
    if (game.WaitForMenu() < 0 || !game.SkipSwaps(120)) {
      state.SkipWithError("the game showed no menu");
      return;
    }
    state.counters["peak_rss_mb_640x480"] = game.StatusMb("VmHWM:");
    state.counters["rss_file_mb_640x480"] = game.StatusMb("RssFile:");
    // Full screen: the loader runs again with the largest images.
    if (!TypeKey("F11") || game.WaitForMenu() < 0) {
      state.SkipWithError("full screen showed no menu");
      return;
    }
    state.counters["peak_rss_mb_loading_fullscreen"] = game.StatusMb("VmHWM:");
    if (!game.SkipSwaps(60)) {
      state.SkipWithError("full screen showed no menu");
      return;
    }
    TypeKey("Return");
    if (!game.SkipSwaps(300)) {
      state.SkipWithError("the game stopped drawing in full screen");
      return;
    }
    state.counters["peak_rss_mb_fullscreen"] = game.StatusMb("VmHWM:");
    state.counters["rss_mb_fullscreen_play"] = game.StatusMb("VmRSS:");
    state.counters["rss_file_mb_fullscreen"] = game.StatusMb("RssFile:");
  }
}
BENCHMARK(BM_PeakResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
