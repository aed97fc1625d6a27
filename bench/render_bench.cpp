// A typical play frame drawn three ways under a real OpenGL context:
//  - through the graphics context and the batching device, as the game's
//    render step replays its draw list (colour, alpha and blend set before
//    every record, every image drawn with rotation and scale);
//  - the same, but with the batch flushed after every primitive (one draw
//    call each), to show what the batching saves;
//  - a minimal hand-written client-array batcher doing the same vertex work,
//    the floor the device is measured against.
// Each frame ends with glFinish, so the time includes the rasterisation.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/image.h"
#include "host/vt_game.h"

namespace {

constexpr int ScreenWidth = vt_window_Width, ScreenHeight = vt_window_Height;

// One draw record as the game keeps them: an image frame or a rectangle.
struct Record {
  int image;  // index into the image table, or -1 for a rectangle
  float x, y, rotation, scaleX, scaleY;
  int frame;
  float alpha, r, g, b;
  float width, height;  // rectangles only
};

struct Scene {
  std::vector<std::unique_ptr<c_Image>> images;
  std::vector<Record> records;
  int textureChanges = 0;  // changes of texture (or to untextured) along the list
};

// A hidden window whose context stays current for the whole run.
void OpenWindowOnce() {
  static bool open = false;
  if (open) return;
  if (!glfwInit()) std::abort();
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(ScreenWidth, ScreenHeight, "render bench", nullptr, nullptr);
  if (!window) std::abort();
  glfwMakeContextCurrent(window);
  ++vt_graphics_ContextSeq;
  open = true;
}

// An image of frames laid out in a grid, filled with a pattern; the centre
// handle, as the game loads every image.
std::unique_ptr<c_Image> MakeImage(gxtkGraphics& device, int width, int height, int frameWidth, int frameHeight,
                                   int frames, uint32_t tint) {
  gxtkSurface* surface = device.CreateSurface(width, height);
  Array<int> pixels(width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t alpha = ((x ^ y) & 3) ? 0xFF000000u : 0x80000000u;
      const uint32_t rgb = (tint & 0xFFFFFF) ^ static_cast<uint32_t>((x * 7 + y * 13) & 0x3F);
      pixels[y * width + x] = static_cast<int>(alpha | rgb);
    }
  device.WritePixels2(surface, pixels, 0, 0, width, height, 0, width);
  auto image = std::make_unique<c_Image>();
  image->p_Init2(surface, 0, 0, frameWidth, frameHeight, frames, c_Image::ImageCentreHandle, nullptr, 0, 0, width,
                 height);
  return image;
}

enum { Backdrop, Tiles, Sprites, Font };

Scene MakePlayFrame(gxtkGraphics& device) {
  Scene scene;
  scene.images.push_back(MakeImage(device, ScreenWidth, ScreenHeight, ScreenWidth, ScreenHeight, 1, 0x203050));  // backdrop
  scene.images.push_back(MakeImage(device, 256, 256, 32, 32, 64, 0x808040));   // tower tiles
  scene.images.push_back(MakeImage(device, 128, 128, 16, 16, 64, 0xF0C080));   // stars, ball, trail, particles
  scene.images.push_back(MakeImage(device, 256, 64, 16, 16, 64, 0xFFFFFF));    // score font

  uint32_t seed = 12345;
  const auto random = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f * range;
  };
  auto add = [&](int image, float x, float y, float rotation, float scale, int frame, float alpha) {
    scene.records.push_back({image, x, y, rotation, scale, scale, frame, alpha, 255, 255, 255, 0, 0});
  };
  add(Backdrop, 320, 240, 0, 1, 0, 1);
  for (int i = 0; i < 100; ++i) add(Sprites, random(ScreenWidth), random(ScreenHeight), 0, 0.5f, 60, 0.3f + random(0.7f));
  for (int row = 0; row < 20; ++row)
    for (int column = 0; column < 13; ++column)
      add(Tiles, 16 + column * 32.0f, 16 + row * 24.0f, 0, 1, static_cast<int>(random(64)), 1);
  for (int i = 0; i < 19; ++i) add(Sprites, 300 + i * 2.0f, 300 - i * 4.0f, 0, 1 - i * 0.04f, 1, 0.05f * i);
  add(Sprites, 340, 220, random(360), 1, 0, 1);  // the ball
  for (int i = 0; i < 250; ++i) add(Sprites, random(ScreenWidth), random(ScreenHeight), random(360), 0.5f + random(1), 2 + i % 8, 0.8f);
  for (int i = 0; i < 4; ++i)
    scene.records.push_back({-1, 8.0f + i * 150, 440, 0, 1, 1, 0, 0.6f, 20, 20, 40, 140, 32});  // the panel
  for (int i = 0; i < 25; ++i) add(Font, 24 + i * 16.0f, 456, 0, 1, 16 + i % 10, 1);

  int last = -2;
  for (const Record& record : scene.records) {
    if (record.image != last) ++scene.textureChanges;
    last = record.image;
  }
  return scene;
}

// The game's render step: the state of each record, then the primitive.
void ReplayThroughContext(const Scene& scene, gxtkGraphics& device, bool flushEach) {
  device.BeginRender();
  vt_graphics_BeginRender();
  vt_graphics_Cls(0, 0, 0);
  for (const Record& record : scene.records) {
    vt_graphics_SetAlpha(record.alpha);
    vt_graphics_SetColor(record.r, record.g, record.b);
    vt_graphics_SetBlend(0);
    if (record.image < 0) {
      vt_graphics_DrawRect(record.x, record.y, record.width, record.height);
    } else {
      vt_graphics_DrawImage2(scene.images[static_cast<size_t>(record.image)].get(), record.x, record.y,
                             record.rotation, record.scaleX, record.scaleY, record.frame);
    }
    if (flushEach) device.Flush();
  }
  vt_graphics_EndRender();
  device.EndRender();
  glFinish();
}

// The floor: the least a client-array batcher must do for this frame.
class MinimalBatcher {
 public:
  MinimalBatcher() {
    for (int q = 0; q < 256; ++q) {
      const uint16_t base = static_cast<uint16_t>(q * 4);
      const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
      for (int k = 0; k < 6; ++k) indices_[q * 6 + k] = quad[k];
    }
  }

  int DrawFrame(const Scene& scene) {
    drawCalls_ = 0;
    glViewport(0, 0, ScreenWidth, ScreenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, ScreenWidth, ScreenHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices_[0].color);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    for (const Record& record : scene.records) {
      const c_Image* image = record.image < 0 ? nullptr : scene.images[static_cast<size_t>(record.image)].get();
      if (image != texture_ || count_ + 4 > 1024) Flush();
      texture_ = image;
      const uint32_t colour = Pack(record);
      Vertex* v = vertices_ + count_;
      count_ += 4;
      if (!image) {
        const float x0 = record.x, y0 = record.y, x1 = x0 + record.width, y1 = y0 + record.height;
        v[0] = {x0, y0, 0, 0, colour};
        v[1] = {x1, y0, 0, 0, colour};
        v[2] = {x1, y1, 0, 0, colour};
        v[3] = {x0, y1, 0, 0, colour};
        continue;
      }
      const float radians = record.rotation * 0.017453292f;
      const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
      const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
      const c_Frame& frame = image->frames[record.frame];
      const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
      const float us = image->surface->UScale(), vs = image->surface->VScale();
      const float u0 = frame.x * us, v0 = frame.y * vs, u1 = (frame.x + w) * us, v1 = (frame.y + h) * vs;
      const float corners[4][4] = {{0, 0, u0, v0}, {w, 0, u1, v0}, {w, h, u1, v1}, {0, h, u0, v1}};
      for (int k = 0; k < 4; ++k) {
        const float lx = (corners[k][0] - image->handleX) * record.scaleX;
        const float ly = (corners[k][1] - image->handleY) * record.scaleY;
        v[k] = {record.x + lx * c + ly * s, record.y - lx * s + ly * c, corners[k][2], corners[k][3], colour};
      }
    }
    Flush();
    glFinish();
    return drawCalls_;
  }

 private:
  struct Vertex {
    float x, y, u, v;
    uint32_t color;
  };

  static uint32_t Pack(const Record& record) {
    const auto byte = [](float value) { return static_cast<uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value); };
    return byte(record.r * record.alpha) | byte(record.g * record.alpha) << 8 | byte(record.b * record.alpha) << 16 |
           byte(record.alpha * 255) << 24;
  }

  void Flush() {
    if (count_ == 0) return;
    if (texture_) {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture_->surface->TextureId());
    }
    glDrawElements(GL_TRIANGLES, count_ / 4 * 6, GL_UNSIGNED_SHORT, indices_);
    ++drawCalls_;
    if (texture_) glDisable(GL_TEXTURE_2D);
    count_ = 0;
  }

  Vertex vertices_[1024] = {};
  uint16_t indices_[1536];
  const c_Image* texture_ = nullptr;
  int count_ = 0;
  int drawCalls_ = 0;
};

struct Fixture {
  Fixture() : device(ScreenWidth, ScreenHeight) {
    OpenWindowOnce();
    vt_graphics_SetGraphicsDevice(&device);
    scene = MakePlayFrame(device);
    ReplayThroughContext(scene, device, false);  // makes every texture
  }
  gxtkGraphics device;
  Scene scene;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void ReportFrame(benchmark::State& state, const Scene& scene, double drawCalls) {
  state.counters["draw_calls_per_frame"] = drawCalls;
  state.counters["texture_changes"] = scene.textureChanges;
  state.counters["primitives"] = static_cast<double>(scene.records.size());
}

void BM_PlayFrame_BatchingDevice(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) ReplayThroughContext(f.scene, f.device, false);
  ReportFrame(state, f.scene, f.device.DrawCallsLastFrame());
}

void BM_PlayFrame_OneDrawCallPerPrimitive(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) ReplayThroughContext(f.scene, f.device, true);
  ReportFrame(state, f.scene, f.device.DrawCallsLastFrame());
}

void BM_PlayFrame_MinimalBatcher(benchmark::State& state) {
  Fixture& f = Shared();
  MinimalBatcher batcher;
  int drawCalls = 0;
  for (auto _ : state) drawCalls = batcher.DrawFrame(f.scene);
  ReportFrame(state, f.scene, drawCalls);
}

// The device and the floor frame by frame in turn, so that a busy machine
// slows both alike; reports each one's mean frame time and their ratio.
void BM_PlayFrame_DeviceOverFloor(benchmark::State& state) {
  Fixture& f = Shared();
  MinimalBatcher batcher;
  using Clock = std::chrono::steady_clock;
  Clock::duration device{}, floor{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ReplayThroughContext(f.scene, f.device, false);
    const Clock::time_point middle = Clock::now();
    batcher.DrawFrame(f.scene);
    device += middle - start;
    floor += Clock::now() - middle;
  }
  const double frames = static_cast<double>(state.iterations());
  const auto ms = [frames](Clock::duration total) {
    return std::chrono::duration<double, std::milli>(total).count() / frames;
  };
  state.counters["device_ms"] = ms(device);
  state.counters["floor_ms"] = ms(floor);
  state.counters["device_over_floor"] = ms(device) / ms(floor);
}

// The minimum times are wall time: the rasteriser works on its own threads, so
// the main thread's processor time would take minutes to add up.
BENCHMARK(BM_PlayFrame_BatchingDevice)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlayFrame_OneDrawCallPerPrimitive)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlayFrame_MinimalBatcher)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PlayFrame_DeviceOverFloor)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
