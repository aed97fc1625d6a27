// What the music player adds to a frame of the game, against the 1/60 s a
// frame has, under a real OpenGL context and OpenAL Soft (null backend):
//  - a render while a tune loads: the player's three loading steps, each
//    loading an instrument sample and decoding a pattern by drawing its frame
//    and reading it back, then the clear;
//  - a render once loading is over: the clear alone;
//  - an update that plays a row of the game's tune on five voices.
// Renders end with glFinish, so the time includes the GPU work and the
// read-back.
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "audio/audio_device.h"
#include "bench/bench_support.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "host/vt_game.h"
#include "music/zelk_player.h"

namespace {

constexpr double FrameBudgetMs = 1000.0 / 60;

class ClockHost : public VtLoopGame {
 public:
  ClockHost() : VtLoopGame(nullptr) {}
  int Millisecs() override { return now; }
  int now = 0;
};

// The hidden window, the devices and the host, made once for the run.
struct World {
  World() {
    bench::UseNullAudio();
    if (!glfwInit()) std::abort();
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(vt_window_Width, vt_window_Height, "music bench", nullptr, nullptr);
    if (!window) std::abort();
    glfwMakeContextCurrent(window);
    ++vt_graphics_ContextSeq;
    VtGame::_game = &host;
    VtLoopGame::_loopGame = &host;
    vt_app__game = &host;
    vt_graphics_SetGraphicsDevice(&graphics);
    audio = std::make_unique<gxtkAudio>(&host);  // after OpenAL Soft's configuration is chosen
    vt_audio_SetAudioDevice(audio.get());
  }
  static World& Get() {
    static World world;
    return world;
  }
  void Render(c_ZelkPlayer& player) {
    graphics.BeginRender();
    vt_graphics_BeginRender();
    player.p_Zelk_Alive_R();
    vt_graphics_EndRender();
    graphics.EndRender();
    glFinish();
  }

  ClockHost host;
  gxtkGraphics graphics{gxtkGraphicsDesc{.width = vt_window_Width, .height = vt_window_Height, .files = &host}};
  std::unique_ptr<gxtkAudio> audio;
};

std::unique_ptr<c_ZelkPlayer> GamePlayer() {
  auto player = std::make_unique<c_ZelkPlayer>();
  player->p_Zelk_Init(32, 4, 3, 3, 4);
  return player;
}

// The game's player with the game's tune loaded whole.
std::unique_ptr<c_ZelkPlayer> LoadedPlayer() {
  auto player = GamePlayer();
  player->p_Zelk_StartTune(String("Retro/Dunrake"), 37171650, 100);
  while (player->loadStep > 0) player->p_Zelk_LoadChunk();
  return player;
}

void ReportBudget(benchmark::State& state, double totalSeconds) {
  const double ms = totalSeconds * 1000 / static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = ms;
  state.counters["share_of_frame"] = ms / FrameBudgetMs;
}

// Renders of steps 5 to 9 and 12 to 19 (sample and pattern each); the tune
// starts again whenever those are done.
void BM_RenderWhileLoading(benchmark::State& state) {
  World& world = World::Get();
  auto player = GamePlayer();
  const char* tunes[] = {"Retro/Dunrake", "Retro/Tolvesque"};
  int next = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (player->loadStep == 0 || player->loadStep > 19) {
      player->p_Zelk_StartTune(String(tunes[next++ % 2]), 37171650, 100);
      while (player->loadStep < 5) player->p_Zelk_LoadChunk();
    }
    glFinish();
    state.ResumeTiming();
    const double from = glfwGetTime();
    world.Render(*player);
    seconds += glfwGetTime() - from;
  }
  ReportBudget(state, seconds);
}

void BM_RenderAfterLoading(benchmark::State& state) {
  World& world = World::Get();
  auto player = LoadedPlayer();
  double seconds = 0;
  for (auto _ : state) {
    const double from = glfwGetTime();
    world.Render(*player);
    seconds += glfwGetTime() - from;
  }
  ReportBudget(state, seconds);
}

// Every update plays a row: the worst case, where the game plays one every
// fifth update or so.
void BM_UpdatePlayingARow(benchmark::State& state) {
  World& world = World::Get();
  auto player = LoadedPlayer();
  double seconds = 0;
  for (auto _ : state) {
    world.host.now = player->nextRowTime + 1;
    const double from = glfwGetTime();
    player->p_Zelk_Alive_U(0, 1);
    seconds += glfwGetTime() - from;
  }
  ReportBudget(state, seconds);
}

BENCHMARK(BM_RenderWhileLoading)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderAfterLoading)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_UpdatePlayingARow)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
