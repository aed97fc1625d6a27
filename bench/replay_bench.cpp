// Replays: what recording costs the game and how large a game's file is.
//  - replay_record_us: the recorder's work in one update (capturing the
//    input device and encoding what changed), over the input of a
//    five-minute bot game played back into a device; its median and the
//    heap allocations of the whole recording (goal: under 1 us, none);
//  - replay_bytes_5min: the file of the steering bot's five-minute game
//    (18,000 updates at 60 a second) in game mode 2 (goal: well under 64 KB).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "game/core/replay.h"
#include "game/sim/sim_command.h"
#include "input/input_device.h"

namespace {

constexpr int PlayMode = 2;
constexpr int FiveMinutesOfUpdates = 5 * 60 * 60;

// The bot's five-minute game, recorded once.
const std::string& FiveMinuteGame() {
  static const std::string bytes = [] {
    bench::UseNullAudio();
    bench::EnterScratchFolder();
    std::string file;
    vt_sim_Play(PlayMode, FiveMinutesOfUpdates - 1, 0, &file);  // and the update that sets the game up
    return file;
  }();
  return bytes;
}

void BM_ReplayRecord(benchmark::State& state) {
  const VtReplayDecoded decoded = vt_replay_Decode(FiveMinuteGame());
  if (!decoded.replay) {
    state.SkipWithError(decoded.reason.c_str());
    return;
  }
  const VtReplay& game = *decoded.replay;
  c_InputDevice device;
  std::vector<double> perUpdate;
  perUpdate.reserve(static_cast<size_t>(game.header.updates) * static_cast<size_t>(state.max_iterations));
  double total = 0;
  long allocations = 0;
  for (auto _ : state) {
    c_ReplayPlayer player(game);
    c_ReplayRecorder recorder;
    recorder.Begin(game.header);
    bench::AllocationScope counting;
    for (uint32_t update = 0; update < game.header.updates; ++update) {
      player.Apply(device);
      const double start = bench::WallMicros();
      recorder.Update(device);
      const double taken = bench::WallMicros() - start;
      total += taken;
      perUpdate.push_back(taken);
      device.p_EndUpdate();
    }
    allocations += counting.Count();
    benchmark::DoNotOptimize(recorder.Updates());
  }
  const double updates = static_cast<double>(perUpdate.size());
  state.counters["replay_record_us"] = total / updates;
  state.counters["replay_record_median_us"] = bench::Median(perUpdate);
  state.counters["replay_record_allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ReplayRecord)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ReplayFileSize(benchmark::State& state) {
  const std::string& file = FiveMinuteGame();
  const VtReplayDecoded decoded = vt_replay_Decode(file);
  for (auto _ : state) benchmark::DoNotOptimize(file.size());
  state.counters["replay_bytes_5min"] = static_cast<double>(file.size());
  state.counters["replay_updates_5min"] = decoded.replay ? decoded.replay->header.updates : 0;
}
BENCHMARK(BM_ReplayFileSize)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
