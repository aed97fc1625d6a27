// Surfaces: premultiplied pixels, textures made lazily, pixels let go after
// upload and textures rebuilt from the file for a new context, decoding
// straight into the texture, the power-of-two fallback, sub-image writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "graphics/graphics_device.h"
#include "tests/graphics/gl_support.h"

using namespace gfxtest;

namespace {

// An opaque test pattern: every pixel differs from its neighbours.
std::vector<int> Pattern(int x, int y) { return {(x * 37) % 256, (y * 53) % 256, (x * y + 11) % 256, 255}; }

TEST(SurfaceHeadless, LoadedPixelsArePremultipliedPerChannelCount) {
  struct Case {
    int channels;
    std::vector<unsigned char> file, stored;
  };
  const Case cases[] = {
      {4, {255, 100, 0, 128}, {128, 50, 0, 128}},
      {4, {255, 255, 255, 0}, {0, 0, 0, 0}},
      {2, {200, 0}, {0, 0}},
      {2, {200, 128}, {100, 128}},
      {3, {255, 100, 7}, {255, 100, 7}},
      {1, {77}, {77}},
  };
  TempDir dir;
  gxtkGraphics device(320, 240);  // headless: no window, no OpenGL context
  EXPECT_EQ(device.Width(), 320);
  EXPECT_EQ(device.Height(), 240);
  for (const Case& c : cases) {
    const std::string path = dir.File("pixel.png");
    ASSERT_TRUE(WritePng(path, 1, 1, c.channels, c.file));
    std::unique_ptr<gxtkSurface> surface(device.LoadSurface(path.c_str()));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->BytesPerPixel(), c.channels);
    EXPECT_EQ(std::vector<unsigned char>(surface->PixelData(), surface->PixelData() + c.channels), c.stored)
        << c.channels << " channels";
    EXPECT_EQ(surface->ContextSeq(), -1) << "no texture is made without a window";
  }
  std::unique_ptr<gxtkSurface> empty(device.CreateSurface(16, 8));
  EXPECT_EQ(empty->Width(), 16);
  EXPECT_EQ(empty->ContextSeq(), -1);
}

// Whether a context takes textures of any size is read from its version:
// desktop, ES and WebGL strings, and ones that name none.
TEST(SurfaceHeadless, GlMajorVersionReadsDesktopAndEsStrings) {
  const std::pair<const char*, int> cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 4},
      {"2.1 Mesa 10.0", 2},
      {"1.1.0", 1},
      {"OpenGL ES 2.0 (WebGL 1.0 (OpenGL ES 2.0 Chromium))", 2},
      {"OpenGL ES 3.2 NVIDIA 535.54", 3},
      {"", 0},
      {"OpenGL", 0},
      {nullptr, 0},
  };
  for (const auto& [version, major] : cases) EXPECT_EQ(vt_graphics_GlMajorVersion(version), major) << (version ? version : "null");
}

TEST(SurfaceHeadless, MissingOrDamagedFilesGiveNoSurface) {
  TempDir dir;
  std::vector<unsigned char> png;
  stbi_write_png_to_func([](void* out, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(out);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  }, &png, 16, 16, 4, MakeRgba(16, 16, Pattern).data(), 64);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"empty.png", ""},
      {"text.png", "this is not an image"},
      {"truncated.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"header-only.png", std::string(png.begin(), png.begin() + 8)},
  };
  gxtkGraphics device(ScreenWidth, ScreenHeight);
  for (const auto& file : files) {
    FILE* out = std::fopen(dir.File(file.name).c_str(), "wb");
    std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
    std::fclose(out);
    EXPECT_EQ(device.LoadSurface(dir.File(file.name).c_str()), nullptr) << file.name;
  }
  EXPECT_EQ(device.LoadSurface(dir.File("missing.png").c_str()), nullptr);
}

// A surface on a driver that refuses every texture size that is not a power
// of two, so that the fallback can be exercised on a driver that has them.
class PowerOfTwoOnlySurface : public gxtkSurface {
 protected:
  bool AllocateExactTexture() override {
    const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    return powerOfTwo(Width()) && powerOfTwo(Height()) && gxtkSurface::AllocateExactTexture();
  }
};

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(window->Open()); }

  // Draws the surface at the origin over black and returns the screen.
  std::vector<unsigned char> DrawOverBlack(gxtkSurface* surface) {
    device.BeginRender();
    device.Cls(0, 0, 0);
    device.SetColor(255, 255, 255);
    device.SetAlpha(1);
    device.DrawSurface(surface, 0, 0);
    device.EndRender();
    return Screen();
  }

  std::optional<GlWindow> window{std::in_place};
  gxtkGraphics device{ScreenWidth, ScreenHeight};
  TempDir dir;
};

// A loaded surface lets go of its pixels once its texture holds them; a new
// context's texture is decoded from the file again, whatever it holds by then.
TEST_F(SurfaceTest, TextureIsRebuiltFromItsFileForANewContext) {
  const auto other = [](int x, int y) { return std::vector<int>{255 - x * 5, 40, y * 7, 255}; };
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;
    std::optional<std::function<std::vector<int>(int, int)>> shows;  // none: nothing
  } cases[] = {
      {"unchanged", [](const std::string&) {}, Pattern},
      {"rewritten", [&](const std::string& path) { WritePng(path, 40, 30, 4, MakeRgba(40, 30, other)); }, other},
      {"removed", [](const std::string& path) { std::filesystem::remove(path); }, std::nullopt},
      {"resized", [&](const std::string& path) { WritePng(path, 41, 30, 4, MakeRgba(41, 30, other)); },
       std::nullopt},
      {"damaged", [](const std::string& path) { std::filesystem::resize_file(path, 60); }, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("pattern.png");
    ASSERT_TRUE(WritePng(path, 40, 30, 4, MakeRgba(40, 30, Pattern)));
    std::unique_ptr<gxtkSurface> surface(device.LoadSurface(path.c_str()));
    ASSERT_TRUE(surface);
    EXPECT_TRUE(surface->HoldsPixels()) << "without a texture the pixels wait in memory";
    DrawOverBlack(surface.get());
    EXPECT_FALSE(surface->HoldsPixels()) << "the texture holds them now";
    EXPECT_EQ(PixelAt(39, 29), (Rgb{Pattern(39, 29)[0], Pattern(39, 29)[1], Pattern(39, 29)[2]}));

    c.change(path);
    window.reset();
    window.emplace();
    ASSERT_TRUE(window->Open());
    EXPECT_NE(surface->ContextSeq(), vt_graphics_ContextSeq);
    const std::vector<unsigned char> screen = DrawOverBlack(surface.get());
    EXPECT_EQ(surface->ContextSeq(), vt_graphics_ContextSeq);
    EXPECT_FALSE(surface->HoldsPixels());
    int wrong = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (int k = 0; k < 3; ++k)
          wrong += screen[((ScreenHeight - 1 - y) * ScreenWidth + x) * 4 + k] != (c.shows ? (*c.shows)(x, y)[k] : 0);
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

// Whoever reads a loaded surface's pixels gets them decoded from the file
// again; writing into one keeps its pixels from then on, file or no file.
TEST_F(SurfaceTest, PixelsLetGoAreReadBackFromTheFileAndKeptOnceWritten) {
  const std::string path = dir.File("pattern.png");
  ASSERT_TRUE(WritePng(path, 8, 8, 4, MakeRgba(8, 8, Pattern)));
  std::unique_ptr<gxtkSurface> surface(new gxtkSurface);
  ASSERT_TRUE(surface->Load(path.c_str(), gxtkSurface::LoadInto::Texture));
  EXPECT_FALSE(surface->HoldsPixels()) << "decoded straight into the texture";
  EXPECT_EQ(surface->ContextSeq(), vt_graphics_ContextSeq);
  const unsigned char* pixels = surface->PixelData();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(std::vector<unsigned char>(pixels, pixels + 8 * 8 * 4), MakeRgba(8, 8, Pattern));

  Array<int> red(1);
  red[0] = static_cast<int>(0xFFFF0000u);
  device.WritePixels2(surface.get(), red, 1, 1, 1, 1, 0, 1);
  std::filesystem::remove(path);
  window.reset();
  window.emplace();
  ASSERT_TRUE(window->Open());
  DrawOverBlack(surface.get());
  EXPECT_TRUE(surface->HoldsPixels());
  EXPECT_EQ(PixelAt(1, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(7, 7), (Rgb{Pattern(7, 7)[0], Pattern(7, 7)[1], Pattern(7, 7)[2]}));
}

// Decoding straight into the texture goes a strip at a time: a tall image
// of several strips, and an interlaced one decoded whole, land exactly.
TEST_F(SurfaceTest, ImagesDecodedIntoTheTextureLandExactly) {
  const auto colour = [](int x, int y) { return std::vector<int>{x % 256, y % 256, (x + y) % 256, 255}; };
  const std::string tall = dir.File("tall.png"), interlaced = dir.File("interlaced.png");
  ASSERT_TRUE(WritePng(tall, 300, 470, 4, MakeRgba(300, 470, colour)));
  ASSERT_EQ(std::system(("convert " + tall + " -interlace PNG PNG32:" + interlaced).c_str()), 0);
  for (const std::string& path : {tall, interlaced}) {
    std::unique_ptr<gxtkSurface> surface(new gxtkSurface);
    ASSERT_TRUE(surface->Load(path.c_str(), gxtkSurface::LoadInto::Texture)) << path;
    EXPECT_FALSE(surface->HoldsPixels());
    const std::vector<unsigned char> screen = DrawOverBlack(surface.get());
    int wrong = 0;
    for (int y = 0; y < 470; ++y)
      for (int x = 0; x < 300; ++x)
        for (int k = 0; k < 3; ++k) wrong += screen[((ScreenHeight - 1 - y) * ScreenWidth + x) * 4 + k] != colour(x, y)[k];
    EXPECT_EQ(wrong, 0) << path;
  }
}

TEST_F(SurfaceTest, PowerOfTwoFallbackStillShowsExactlyTheImage) {
  const std::string path = dir.File("odd.png");
  const std::vector<unsigned char> image = MakeRgba(100, 60, Pattern);
  ASSERT_TRUE(WritePng(path, 100, 60, 4, image));
  std::unique_ptr<gxtkSurface> surface(new PowerOfTwoOnlySurface);
  ASSERT_TRUE(surface->Load(path.c_str(), gxtkSurface::LoadInto::Pixels));

  const std::vector<unsigned char> screen = DrawOverBlack(surface.get());
  EXPECT_FLOAT_EQ(surface->UScale(), 1.0f / 128);
  EXPECT_FLOAT_EQ(surface->VScale(), 1.0f / 64);
  int wrong = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      for (int c = 0; c < 3; ++c)
        wrong += screen[((ScreenHeight - 1 - y) * ScreenWidth + x) * 4 + c] != image[(y * 100 + x) * 4 + c];
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(PixelAt(100, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(0, 60), (Rgb{0, 0, 0}));
}

TEST_F(SurfaceTest, WrittenPixelsArePremultipliedAndReachTheTexture) {
  std::unique_ptr<gxtkSurface> surface(device.CreateSurface(8, 8));
  const uint32_t orange = 0x80FF6400u;  // alpha 128, red 255, green 100, blue 0
  Array<int> pixels(3 + 2 * 5);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) pixels[3 + r * 5 + c] = static_cast<int>(orange);
  device.WritePixels2(surface.get(), pixels, 2, 3, 4, 2, 3, 5);
  const unsigned char* at23 = surface->PixelData() + (3 * 8 + 2) * 4;
  EXPECT_EQ(std::vector<int>(at23, at23 + 4), (std::vector<int>{128, 50, 0, 128}));

  DrawOverBlack(surface.get());
  EXPECT_EQ(PixelAt(2, 3), (Rgb{128, 50, 0}));
  EXPECT_EQ(PixelAt(5, 4), (Rgb{128, 50, 0}));

  // Once the texture exists, writes go into it: a narrow rectangle row by
  // row, a full-width one in one piece.
  Array<int> blue(8 * 2);
  for (int& p : blue) p = static_cast<int>(0xFF0000FFu);
  device.WritePixels2(surface.get(), blue, 3, 4, 2, 1, 0, 2);
  device.WritePixels2(surface.get(), blue, 0, 6, 8, 2, 0, 8);
  DrawOverBlack(surface.get());
  EXPECT_EQ(PixelAt(2, 4), (Rgb{128, 50, 0}));
  EXPECT_EQ(PixelAt(3, 4), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(4, 4), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(7, 7), (Rgb{0, 0, 255}));

  // Only RGBA surfaces are written.
  const std::string path = dir.File("rgb.png");
  ASSERT_TRUE(WritePng(path, 2, 2, 3, std::vector<unsigned char>(12, 9)));
  std::unique_ptr<gxtkSurface> rgb(device.LoadSurface(path.c_str()));
  device.WritePixels2(rgb.get(), blue, 0, 0, 2, 2, 0, 2);
  EXPECT_EQ(std::vector<unsigned char>(rgb->PixelData(), rgb->PixelData() + 12), std::vector<unsigned char>(12, 9));
}

TEST_F(SurfaceTest, TexturedPolygonSamplesFromTheSourceOffset) {
  std::unique_ptr<gxtkSurface> surface(device.CreateSurface(8, 8));
  Array<int> halves(8 * 8);
  for (int i = 0; i < 64; ++i) halves[i] = static_cast<int>(i % 8 < 4 ? 0xFFFF0000u : 0xFF0000FFu);
  device.WritePixels2(surface.get(), halves, 0, 0, 8, 8, 0, 8);

  Array<float> quad(16);
  const float corners[16] = {50, 50, 0, 0, 54, 50, 4, 0, 54, 54, 4, 4, 50, 54, 0, 4};
  for (int i = 0; i < 16; ++i) quad[i] = corners[i];
  device.BeginRender();
  device.Cls(0, 0, 0);
  device.SetColor(255, 255, 255);
  device.SetAlpha(1);
  device.DrawPoly2(quad, surface.get(), 4, 2);  // the right, blue half
  device.EndRender();
  EXPECT_EQ(PixelAt(50, 50), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(53, 53), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(54, 53), (Rgb{0, 0, 0}));
}

}  // namespace
