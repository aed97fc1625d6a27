// The game's update cost and allocations, headless (the game of brakkel-sim:
// scripted window, recording graphics device, real audio device on OpenAL
// Soft's null output, real input device):
//  - one update during bot play in game mode 2, and one in the main menu
//    (median of thousands, wall time and processor time of the thread);
//  - heap allocations per update plus render in steady play and in the menu.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/bench_support.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/sim_command.h"
#include "game/sim/headless_game.h"

namespace {

constexpr int PlayMode = 2;
// Updates before measuring: the intro countdown and the first climb.
constexpr int WarmUpUpdates = 300;

struct Headless {
  Headless() {
    bench::UseNullAudio();
    bench::EnterScratchFolder();
    game = std::make_unique<c_HeadlessGame>(vt_window_Width, vt_window_Height);
    game->Render();
    game->FinishLoading();
    bot = std::make_unique<c_BotAtKeyboard>(game->Host());
  }

  c_MyApp& App() { return game->App(); }

  void StartGame() {
    bot->p_Reset();
    vt_sim_PickGameMode(App(), PlayMode);
    game->Frames(1);
  }

  // One play frame with the bot at the keys; a game that ended is started again.
  void PlayFrame() {
    if (App().screen != c_MyApp::ScreenPlay || App().dead != 0) StartGame();
    bot->p_Steer(App());
    game->Update();
    game->Render();
  }

  std::unique_ptr<c_HeadlessGame> game;
  std::unique_ptr<c_BotAtKeyboard> bot;
};

struct Samples {
  std::vector<double> wall, cpu;
  explicit Samples(size_t count) {
    wall.reserve(count);
    cpu.reserve(count);
  }
  void Report(benchmark::State& state, const char* name) {
    state.counters[std::string(name) + "_us"] = bench::Median(wall);
    state.counters[std::string(name) + "_cpu_us"] = bench::Median(cpu);
    state.counters[std::string(name) + "_max_us"] = bench::Maximum(wall);
  }
};

// Times one update through the host (input begin, p_OnUpdate, input end).
void TimeUpdate(c_HeadlessGame& game, benchmark::State& state, Samples& samples) {
  const double wall = bench::WallMicros(), cpu = bench::ThreadCpuMicros();
  game.Update();
  const double cpuTaken = bench::ThreadCpuMicros() - cpu, wallTaken = bench::WallMicros() - wall;
  samples.wall.push_back(wallTaken);
  samples.cpu.push_back(cpuTaken);
  state.SetIterationTime(wallTaken / 1e6);
}

void BM_UpdatePlay(benchmark::State& state) {
  Headless h;
  h.StartGame();
  for (int i = 0; i < WarmUpUpdates; ++i) h.PlayFrame();
  Samples samples(static_cast<size_t>(state.max_iterations));
  std::vector<double> renders;
  renders.reserve(samples.cpu.capacity());
  for (auto _ : state) {
    if (h.App().screen != c_MyApp::ScreenPlay || h.App().dead != 0) h.StartGame();
    h.bot->p_Steer(h.App());
    TimeUpdate(*h.game, state, samples);
    const double cpu = bench::ThreadCpuMicros();
    h.game->Render();
    renders.push_back(bench::ThreadCpuMicros() - cpu);
  }
  samples.Report(state, "update_play");
  // The render's own work (fitting and replaying the draw list through the
  // graphics context) without OpenGL: the recording device only notes calls.
  state.counters["render_play_headless_cpu_us"] = bench::Median(renders);
  state.counters["level"] = h.App().level;
}
BENCHMARK(BM_UpdatePlay)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_UpdateMenu(benchmark::State& state) {
  Headless h;
  h.game->Frames(60);  // the menu has slid in
  Samples samples(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    TimeUpdate(*h.game, state, samples);
    h.game->Render();
  }
  samples.Report(state, "update_menu");
}
BENCHMARK(BM_UpdateMenu)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

// Heap allocations of update plus render, per frame, on the game's thread.
void BM_AllocationsPerFrame(benchmark::State& state) {
  Headless h;
  h.game->Frames(60);
  long menu = 0, play = 0;
  int frames = 0;
  for (auto _ : state) {
    {
      bench::AllocationScope scope;
      h.game->Frames(1);
      menu += scope.Count();
    }
    ++frames;
  }
  h.StartGame();
  for (int i = 0; i < WarmUpUpdates; ++i) h.PlayFrame();
  for (int i = 0; i < frames; ++i) {
    if (h.App().screen != c_MyApp::ScreenPlay) h.StartGame();
    h.bot->p_Steer(h.App());
    bench::AllocationScope scope;
    h.game->Update();
    h.game->Render();
    play += scope.Count();
  }
  state.counters["allocs_per_frame_menu"] = static_cast<double>(menu) / frames;
  state.counters["allocs_per_frame_play"] = static_cast<double>(play) / frames;
}
BENCHMARK(BM_AllocationsPerFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
