// Helpers shared by the game benchmarks: a silent but real audio device, a
// scratch working folder (the game writes its state file into the working
// folder), clocks and medians.
#pragma once

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/my_app.h"
#include "tests/game/game_test_support.h"
#include "host/vt_game.h"

namespace bench {

// OpenAL Soft's null output, chosen before the first device opens.
inline void UseNullAudio() { ::UseNullAudio(); }

// Makes a fresh folder the working folder, with the game's data folder linked
// into it, so the state file the game saves never lands in the repository.
// It is removed when the program ends.
inline void EnterScratchFolder() { static gametest::TempWorkingFolder folder; }

// Processor time of the calling thread, in microseconds: what our code (and
// the driver's work on this thread) costs, whatever else the machine runs.
inline double CpuMicros(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
inline double ThreadCpuMicros() { return CpuMicros(CLOCK_THREAD_CPUTIME_ID); }
// Processor time of all the process's threads (the driver's included).
inline double ProcessCpuMicros() { return CpuMicros(CLOCK_PROCESS_CPUTIME_ID); }

inline double WallMicros() {
  using namespace std::chrono;
  return duration<double, std::micro>(steady_clock::now().time_since_epoch()).count();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  const size_t middle = values.size() / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<long>(middle), values.end());
  return values[middle];
}

inline double Maximum(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

}  // namespace bench
