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
#include "host/vt_game.h"

namespace bench {

// OpenAL Soft's null output: the audio device opens and plays as with a sound
// card, without one. OpenAL Soft reads ALSOFT_CONF once, before the first
// device opens.
inline void UseNullAudio() {
  static const bool done = [] {
    const std::string path = "/tmp/brakkel-bench-alsoft-" + std::to_string(getpid()) + ".conf";
    std::ofstream(path) << "[general]\ndrivers = null\n";
    setenv("ALSOFT_CONF", path.c_str(), 1);
    return true;
  }();
  (void)done;
}

// Makes a fresh folder the working folder, with the game's data folder linked
// into it, so the state file the game saves never lands in the repository.
inline void EnterScratchFolder() {
  static const bool done = [] {
    char pattern[] = "/tmp/brakkel-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    std::filesystem::create_directory_symlink(std::filesystem::path(BRAKKEL_SOURCE_DIR) / "data",
                                              std::filesystem::path(pattern) / "data");
    std::filesystem::current_path(pattern);
    return true;
  }();
  (void)done;
}

// Processor time of the calling thread, in microseconds: what our code (and
// the driver's work on this thread) costs, whatever else the machine runs.
inline double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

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
