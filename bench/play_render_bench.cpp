// One render of a typical play frame of the real game (mode 2, the steering
// bot at the keys for a while), in a real window under X at 640 by 480 and at
// 1280 by 720, drawn three ways from the same draw records:
//  - the game's p_OnRender through the batching graphics device;
//  - the same through a device that flushes after every primitive (one draw
//    call each), to show what the batching saves;
//  - the same records through SDL2's OpenGL 2D renderer with its batching on,
//    the peer a developer would reach for, with the game's own pixels as its
//    textures (when the benchmark was built with SDL2).
// Every frame ends with glFinish, so a frame's time includes the drawing
// itself; buffer swaps are left out of all three. The three are timed in
// alternating blocks, so that a busy machine slows them alike, and medians
// are reported. Also counts the heap allocations of whole frames (update,
// render and swap) in the menu and in play.
#include <GL/gl.h>
#include <time.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/windowed_game.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/sim/sim_command.h"
#include "game/core/draw_record.h"
#include "graphics/image.h"

#ifdef BRAKKEL_BENCH_HAVE_SDL2
#include <SDL2/SDL.h>
#endif

namespace {

namespace Field = vt_draw_record;
// A whole turn in radians, as the game's device divides an ellipse's rim.
constexpr float FullTurn = 2 * std::numbers::pi_v<float>;

constexpr int PlayMode = 2;
constexpr int PlayUpdatesBeforeMeasuring = 600;
constexpr int Rounds = 12;
constexpr int FramesPerBlock = 8;

// A device that sends every primitive to OpenGL on its own.
class FlushEachPrimitive : public gxtkGraphics {
 public:
  using gxtkGraphics::gxtkGraphics;
  int DrawRect(float x, float y, float w, float h) override { return Done(gxtkGraphics::DrawRect(x, y, w, h)); }
  int DrawOval(float x, float y, float w, float h) override { return Done(gxtkGraphics::DrawOval(x, y, w, h)); }
  int DrawSurface(gxtkSurface* s, float x, float y) override { return Done(gxtkGraphics::DrawSurface(s, x, y)); }
  int DrawSurface2(gxtkSurface* s, float x, float y, int sx, int sy, int sw, int sh) override {
    return Done(gxtkGraphics::DrawSurface2(s, x, y, sx, sy, sw, sh));
  }

 private:
  int Done(int result) {
    Flush();
    return result;
  }
};

// The render step of the delegate without the buffer swap, finished.
void RenderWith(gxtkGraphics& device) {
  device.BeginRender();
  vt_graphics_BeginRender();
  vt_app__app->p_OnRender();
  vt_graphics_EndRender();
  device.Flush();
  glFinish();
}

#ifdef BRAKKEL_BENCH_HAVE_SDL2
// The game's draw records replayed through SDL2's renderer, fitted to the
// window as p_OnRender fits them. Textures hold the surfaces' own
// premultiplied pixels and blend as the game's device does.
class SdlPeer {
 public:
  SdlPeer(c_MyApp& app, int width, int height) : app(app), width(width), height(height) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    // The framebuffer the game's window asks for: 8 bits each of red, green
    // and blue, no alpha, depth or stencil.
    for (const SDL_GLattr attribute : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
      SDL_GL_SetAttribute(attribute, 8);
    for (const SDL_GLattr attribute : {SDL_GL_ALPHA_SIZE, SDL_GL_DEPTH_SIZE, SDL_GL_STENCIL_SIZE})
      SDL_GL_SetAttribute(attribute, 0);
    window = SDL_CreateWindow("sdl2 peer", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return;
    context = SDL_GL_GetCurrentContext();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    name = info.name;
    premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                               SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                               SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_SetRenderDrawBlendMode(renderer, premultiplied);
    for (int slot = 0; slot < c_MyApp::ImageSlots; ++slot) textures[slot] = MakeTexture(app.images[slot]);
    Leave();
  }
  ~SdlPeer() {
    for (SDL_Texture* texture : textures)
      if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Ready() const { return renderer != nullptr && name == "opengl"; }

  // Gives SDL's context back to SDL (whose record of the current context the
  // other window's switch does not update) and takes it away again.
  void Enter() { SDL_GL_MakeCurrent(window, context); }
  void Leave() { SDL_GL_MakeCurrent(window, nullptr); }

  void Frame() {
    SetColour(app.clsRed, app.clsGreen, app.clsBlue, app.clsAlpha);
    const SDL_FRect all{-1, -1, static_cast<float>(width + 2), static_cast<float>(height + 2)};
    SDL_RenderFillRectF(renderer, &all);
    const float offsetX = vt_Brakkel_overscan, offsetY = vt_Brakkel_overscan * height / width;
    for (int start = 0; start < app.drawCount - (c_MyApp::DrawRecordSize - 1); start += c_MyApp::DrawRecordSize) {
      const float* r = app.drawList.Data() + start;
      const float x = r[Field::X] * app.scaleX + offsetX, y = r[Field::Y] * app.scaleY + offsetY;
      if (r[Field::Kind] == vt_Brakkel_Missing) {
        SetColour(r[Field::Red], r[Field::Green], r[Field::Blue], r[Field::Alpha]);
        const SDL_FRect rect{x, y, r[Field::Width] * app.scaleX, r[Field::Height] * app.scaleY};
        SDL_RenderFillRectF(renderer, &rect);
      } else if (r[Field::Kind] == vt_Brakkel_EllipseKind) {
        Ellipse(x, y, r[Field::Width] * app.scaleX, r[Field::Height] * app.scaleY, r);
      } else if (r[Field::Kind] > -1 && r[Field::Kind] < c_MyApp::ImageSlots) {
        Image(static_cast<int>(r[Field::Kind]), x, y, r);
      }
    }
    SDL_RenderFlush(renderer);
    glFinish();
  }

  std::string name;

 private:
  SDL_Texture* MakeTexture(const c_Image* image) {
    if (!image || !image->surface || !image->surface->PixelData()) return nullptr;
    gxtkSurface& surface = *image->surface;
    const int w = surface.Width(), h = surface.Height(), bytes = surface.BytesPerPixel();
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    const unsigned char* from = surface.PixelData();
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i, from += bytes) {
      const bool grey = bytes <= 2;
      rgba[i * 4 + 0] = from[0];
      rgba[i * 4 + 1] = grey ? from[0] : from[1];
      rgba[i * 4 + 2] = grey ? from[0] : from[2];
      rgba[i * 4 + 3] = bytes == 2 ? from[1] : bytes == 4 ? from[3] : 255;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(texture, premultiplied);
    return texture;
  }

  static Uint8 Byte(float value) { return static_cast<Uint8>(value <= 0 ? 0 : value >= 255 ? 255 : value); }

  void SetColour(float r, float g, float b, float a) {
    SDL_SetRenderDrawColor(renderer, Byte(r * a), Byte(g * a), Byte(b * a), Byte(a * 255));
  }

  void Image(int slot, float x, float y, const float* r) {
    c_Image* image = app.images[slot];
    SDL_Texture* texture = textures[slot];
    const int frame = static_cast<int>(r[Field::Frame]);
    if (!image || !texture || frame < 0 || frame >= image->p_Frames()) return;
    const float a = r[Field::Alpha];
    SDL_SetTextureColorMod(texture, Byte(r[Field::Red] * a), Byte(r[Field::Green] * a), Byte(r[Field::Blue] * a));
    SDL_SetTextureAlphaMod(texture, Byte(a * 255));
    const float scaleX = r[Field::Width] * app.scaleX * app.imageDrawScale;
    const float scaleY = r[Field::Height] * app.scaleY * app.imageDrawScale;
    const int flip = (scaleX < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scaleY < 0 ? SDL_FLIP_VERTICAL : 0);
    const float sx = std::fabs(scaleX), sy = std::fabs(scaleY);
    const SDL_Rect source{image->frames[frame].x, image->frames[frame].y, image->width, image->height};
    const SDL_FRect target{x - image->handleX * sx, y - image->handleY * sy, image->width * sx, image->height * sy};
    const SDL_FPoint centre{image->handleX * sx, image->handleY * sy};
    // The game turns counter-clockwise on screen, SDL clockwise.
    SDL_RenderCopyExF(renderer, texture, &source, &target, -r[Field::Rotation], &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }

  // A filled ellipse as triangles around its centre, with as many rim points
  // as the game's device gives it.
  void Ellipse(float x, float y, float rx, float ry, const float* r) {
    int n = static_cast<int>(std::fabs(std::trunc(rx)) + std::fabs(std::trunc(ry)));
    n = n < 12 ? 12 : n > 1024 ? 1024 : n & ~3;
    const float a = r[Field::Alpha];
    const SDL_Color colour{Byte(r[Field::Red] * a), Byte(r[Field::Green] * a), Byte(r[Field::Blue] * a), Byte(a * 255)};
    vertices.assign(static_cast<size_t>(n) + 1, SDL_Vertex{{x, y}, colour, {0, 0}});
    indices.clear();
    for (int i = 0; i < n; ++i) {
      const float angle = static_cast<float>(i) * FullTurn / static_cast<float>(n);
      vertices[static_cast<size_t>(i) + 1].position = {x + std::cos(angle) * rx, y - std::sin(angle) * ry};
      indices.insert(indices.end(), {0, i + 1, (i + 1) % n + 1});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }

  c_MyApp& app;
  int width, height;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_GLContext context = nullptr;
  SDL_BlendMode premultiplied = SDL_BLENDMODE_BLEND;
  SDL_Texture* textures[c_MyApp::ImageSlots] = {};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};
#endif

// The one game of this program, started in a 640 by 480 window.
bench::WindowedGame& Game() {
  static bench::WindowedGame game(vt_window_Width, vt_window_Height);
  return game;
}

// Before a play frame: a game that has ended is started again, then the bot
// steers.
void SteerOrRestart(c_MyApp& app, c_BotAtKeyboard& bot) {
  if (app.screen != c_MyApp::ScreenPlay) {
    bot.p_Reset();
    vt_sim_PickGameMode(app, PlayMode);
  }
  bot.p_Steer(app);
}

// Heap allocations per whole frame, in the menu and in play, at 640 by 480.
void BM_AllocationsPerWindowedFrame(benchmark::State& state) {
  bench::WindowedGame& game = Game();
  game.FinishLoading();
  for (int i = 0; i < 60; ++i) game.Frame();
  long menu = 0, menuNew = 0;
  int frames = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    game.Frame();
    menu += scope.Count();
    menuNew += scope.NewCount();
    ++frames;
  }
  c_MyApp& app = game.App();
  c_BotAtKeyboard bot(game.Host());
  vt_sim_PickGameMode(app, PlayMode);
  long play = 0, playNew = 0;
  int playFrames = 0;
  for (int i = 0; i < 2 * frames; ++i) {
    SteerOrRestart(app, bot);
    bench::AllocationScope scope;
    game.Frame();
    if (i >= frames) {  // past the start of the game
      play += scope.Count();
      playNew += scope.NewCount();
      ++playFrames;
    }
  }
  bot.p_Release();
  state.counters["allocs_per_frame_menu"] = static_cast<double>(menu) / frames;
  state.counters["allocs_per_frame_play"] = static_cast<double>(play) / playFrames;
  state.counters["new_per_frame_menu"] = static_cast<double>(menuNew) / frames;
  state.counters["new_per_frame_play"] = static_cast<double>(playNew) / playFrames;
}
BENCHMARK(BM_AllocationsPerWindowedFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// Plays on with the bot until the frame to draw is a typical play frame.
void PlayOn(bench::WindowedGame& game, int updates) {
  c_MyApp& app = game.App();
  c_BotAtKeyboard bot(game.Host());
  if (app.screen != c_MyApp::ScreenPlay) vt_sim_PickGameMode(app, PlayMode);
  for (int i = 0; i < updates; ++i) {
    SteerOrRestart(app, bot);
    game.Frame();
  }
  bot.p_Release();
}

// Wall time (the frame drawn and finished), the processor time of this
// thread (our code and the driver's work on it) and of the whole process (all
// the drawing work, which a busy machine does not inflate the way it does
// wall time) of every frame drawn by one renderer.
struct FrameTimes {
  std::vector<double> wall, cpu, processCpu;
  template <class Draw>
  void Time(Draw draw) {
    const double wallStart = bench::WallMicros(), cpuStart = bench::ThreadCpuMicros();
    const double processStart = bench::ProcessCpuMicros();
    draw();
    processCpu.push_back(bench::ProcessCpuMicros() - processStart);
    cpu.push_back(bench::ThreadCpuMicros() - cpuStart);
    wall.push_back(bench::WallMicros() - wallStart);
  }
};

void BM_PlayFrameRender(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  bench::WindowedGame& game = Game();
  game.FinishLoading();
  if (game.Device().Width() != width || game.Device().Height() != height) game.Resize(width, height);
  PlayOn(game, PlayUpdatesBeforeMeasuring);
  c_MyApp& app = game.App();
  gxtkGraphics& device = game.Device();
  FlushEachPrimitive flushEach(width, height);
  GLFWwindow* window = glfwGetCurrentContext();
#ifdef BRAKKEL_BENCH_HAVE_SDL2
  SdlPeer sdl(app, width, height);
  glfwMakeContextCurrent(window);
  if (!sdl.Ready()) state.SkipWithError(("SDL2's OpenGL renderer is not available: " + sdl.name).c_str());
#endif
  RenderWith(device);  // every texture exists

  FrameTimes ours, perPrimitive, sdl2;
  int drawCalls = 0, drawCallsPerPrimitive = 0;
  for (auto _ : state) {
    for (int round = 0; round < Rounds; ++round) {
      for (int i = 0; i < FramesPerBlock; ++i) {
        const long long before = device.DrawCallsTotal();
        ours.Time([&] { RenderWith(device); });
        drawCalls = static_cast<int>(device.DrawCallsTotal() - before);
      }
      vt_graphics_SetGraphicsDevice(&flushEach);
      for (int i = 0; i < FramesPerBlock; ++i) {
        const long long before = flushEach.DrawCallsTotal();
        perPrimitive.Time([&] { RenderWith(flushEach); });
        drawCallsPerPrimitive = static_cast<int>(flushEach.DrawCallsTotal() - before);
      }
      vt_graphics_SetGraphicsDevice(&device);
#ifdef BRAKKEL_BENCH_HAVE_SDL2
      sdl.Enter();
      for (int i = 0; i < FramesPerBlock; ++i) sdl2.Time([&] { sdl.Frame(); });
      sdl.Leave();
      glfwMakeContextCurrent(window);
#endif
    }
  }
  const double ourMedian = bench::Median(ours.wall);
  state.counters["render_play_us"] = ourMedian;
  state.counters["render_play_cpu_us"] = bench::Median(ours.cpu);
  state.counters["render_play_process_cpu_us"] = bench::Median(ours.processCpu);
  state.counters["draw_calls_play"] = drawCalls;
  state.counters["render_per_primitive_us"] = bench::Median(perPrimitive.wall);
  state.counters["render_per_primitive_cpu_us"] = bench::Median(perPrimitive.cpu);
  state.counters["render_per_primitive_process_cpu_us"] = bench::Median(perPrimitive.processCpu);
  state.counters["draw_calls_per_primitive"] = drawCallsPerPrimitive;
  state.counters["render_vs_per_primitive"] = ourMedian / bench::Median(perPrimitive.wall);
  if (!sdl2.wall.empty()) {
    state.counters["render_sdl2_us"] = bench::Median(sdl2.wall);
    state.counters["render_sdl2_cpu_us"] = bench::Median(sdl2.cpu);
    state.counters["render_sdl2_process_cpu_us"] = bench::Median(sdl2.processCpu);
    state.counters["render_vs_sdl2_process_cpu"] = bench::Median(ours.processCpu) / bench::Median(sdl2.processCpu);
    state.counters["render_vs_sdl2"] = ourMedian / bench::Median(sdl2.wall);
  }
  state.counters["draw_records"] = app.drawCount / c_MyApp::DrawRecordSize;
  game.Render();  // shown in the window, for a look at the frame measured
}
BENCHMARK(BM_PlayFrameRender)->Args({vt_window_Width, vt_window_Height})->Args({1280, 720})->Iterations(1)->Unit(benchmark::kMillisecond);

// What the device's BeginRender pays for reading the window's size from the
// windowing layer, once per frame (with GLFW 3 under X, a round trip to the
// X server).
void BM_WindowSizeQuery(benchmark::State& state) {
  bench::WindowedGame& game = Game();
  VtWindowSystem& windows = *game.Host().Windows();
  FrameTimes times;
  int width = 0, height = 0;
  for (auto _ : state) times.Time([&] { windows.WindowSize(width, height); });
  state.counters["window_size_query_us"] = bench::Median(times.wall);
  state.counters["window_size_query_cpu_us"] = bench::Median(times.cpu);
}
BENCHMARK(BM_WindowSizeQuery)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// What the main loop pays on every pass (several per frame) to follow the
// window's state: whether it is iconified and whether it has the focus.
void BM_WindowStateQuery(benchmark::State& state) {
  bench::WindowedGame& game = Game();
  VtWindowSystem& windows = *game.Host().Windows();
  FrameTimes times;
  bool iconified = false, focused = false;
  for (auto _ : state) times.Time([&] { iconified = windows.Iconified(), focused = windows.Focused(); });
  benchmark::DoNotOptimize(iconified);
  benchmark::DoNotOptimize(focused);
  state.counters["window_state_query_us"] = bench::Median(times.wall);
  state.counters["window_state_query_cpu_us"] = bench::Median(times.cpu);
}
BENCHMARK(BM_WindowStateQuery)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
