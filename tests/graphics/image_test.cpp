// Images: strip and grid layouts, flags and handles, drawing frames with and
// without rotation and scale, the fatal frame error, the default font.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "graphics/image.h"
#include "tests/graphics/gl_support.h"

using namespace gfxtest;

namespace {

// Every 8 x 8 cell of the image has its own colour; inside a cell the pixel
// colour also varies, so a misplaced or mirrored frame shows.
std::vector<int> Cells(int x, int y) { return {(x / 8) * 40 % 256, (y / 8) * 40 % 256, (x % 8) * 30 + (y % 8), 255}; }

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vt_graphics_context = (new c_GraphicsContext)->m_new();
    vt_graphics_SetGraphicsDevice(&device);
  }
  void TearDown() override { vt_graphics_SetGraphicsDevice(nullptr); }

  std::string Png(const std::string& name, int width, int height,
                  const std::function<std::vector<int>(int, int)>& colour = Cells) {
    const std::string path = dir.File(name);
    EXPECT_TRUE(WritePng(path, width, height, 4, MakeRgba(width, height, colour)));
    return path;
  }

  TempDir dir;
  gxtkGraphics device{ScreenWidth, ScreenHeight};  // loading needs no window
};

TEST_F(ImageTest, GridFramesRunLeftToRightThenTopToBottom) {
  std::unique_ptr<c_Image> image(vt_graphics_LoadImage2(Png("grid.png", 512, 512).c_str(), 64, 64, 64, 0));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->frames.Length(), 64);
  EXPECT_EQ((std::pair{image->frames[9].x, image->frames[9].y}), (std::pair{64, 64}));
  EXPECT_EQ((std::pair{image->frames[63].x, image->frames[63].y}), (std::pair{448, 448}));
  EXPECT_EQ((std::pair{image->width, image->height}), (std::pair{64, 64}));
  EXPECT_EQ(image->flags, 0);
}

TEST_F(ImageTest, FramesBeyondTheSurfaceEndTheProgram) {
  const std::string path = Png("grid.png", 512, 512);
  for (auto [frameWidth, count] : {std::pair{64, 65}, std::pair{513, 1}}) {
    const ChildResult result = RunInChild([&, frameWidth = frameWidth, count = count] {
      vt_graphics_LoadImage2(path.c_str(), frameWidth, 64, count, 0);
      std::printf("loaded\n");
    });
    EXPECT_EQ(result.status, 255) << frameWidth << " x " << count;
    EXPECT_EQ(result.output.rfind("Vantel Runtime Error : Image frame outside surface\n", 0), 0u) << result.output;
  }
}

TEST_F(ImageTest, MissingOrCorruptFilesGiveNoImage) {
  const std::string corrupt = dir.File("corrupt.png");
  FILE* out = std::fopen(corrupt.c_str(), "wb");
  std::fputs("\x89PNG\r\n\x1a\n but nothing after the signature", out);
  std::fclose(out);
  // Rows cut off: only decoding the whole file finds out.
  const std::string whole = Png("whole.png", 64, 64);
  std::filesystem::copy_file(whole, dir.File("cut.png"));
  std::filesystem::resize_file(dir.File("cut.png"), std::filesystem::file_size(whole) / 2);
  for (const std::string& path : {dir.File("missing.png"), corrupt, dir.File("cut.png")}) {
    for (int flags : {0, c_Image::ImageTextureOnDraw}) {
      EXPECT_EQ(vt_graphics_LoadImage(path.c_str(), 1, flags), nullptr) << path << " flags " << flags;
      EXPECT_EQ(vt_graphics_LoadImage2(path.c_str(), 8, 8, 1, flags | 1), nullptr) << path << " flags " << flags;
    }
  }
}

TEST_F(ImageTest, FlagsSetBordersHandlesAndTheWholeSurfaceMark) {
  struct Case {
    const char* name;
    int fileWidth, fileHeight;
    bool strip;
    int frameWidth, frameHeight, count, flags;
    // Expected: frame 1 (or 0) position, frame size, handle, flags.
    int frameIndex, frameX, frameY, width, height;
    float handleX, handleY;
    int resultFlags;
  };
  const Case cases[] = {
      {"centred whole surface", 64, 32, false, 64, 32, 1, 1, 0, 0, 0, 64, 32, 32, 16, 65536},
      {"odd size centre", 31, 31, false, 31, 31, 1, 1, 0, 0, 0, 31, 31, 15.5f, 15.5f, 65536},
      {"single frame with side borders", 64, 32, false, 64, 32, 1, 2, 0, 1, 0, 62, 32, 0, 0, 2},
      {"borders before the centre", 64, 32, false, 64, 32, 1, 1 | 2 | 4, 0, 1, 1, 62, 30, 31, 15, 6},
      {"font strip", 96 * 8, 10, true, 0, 0, 96, 2, 5, 41, 0, 6, 10, 0, 0, 2},
      {"two-row grid", 32, 16, false, 16, 8, 4, 4, 3, 16, 9, 16, 6, 0, 0, 4},
  };
  for (const Case& c : cases) {
    const std::string path = Png("flags.png", c.fileWidth, c.fileHeight);
    std::unique_ptr<c_Image> image(c.strip ? vt_graphics_LoadImage(path.c_str(), c.count, c.flags)
                                           : vt_graphics_LoadImage2(path.c_str(), c.frameWidth, c.frameHeight,
                                                                    c.count, c.flags));
    ASSERT_TRUE(image) << c.name;
    const c_Frame& f = image->frames[c.frameIndex];
    EXPECT_EQ((std::vector<int>{f.x, f.y, image->width, image->height, image->flags}),
              (std::vector<int>{c.frameX, c.frameY, c.width, c.height, c.resultFlags}))
        << c.name;
    EXPECT_EQ((std::pair{image->handleX, image->handleY}), (std::pair{c.handleX, c.handleY})) << c.name;
  }
}

TEST(ImageFont, SetFontWithoutAFontSelectsTheDefaultFromCharacter32) {
  vt_graphics_context = (new c_GraphicsContext)->m_new();
  gxtkGraphics device(ScreenWidth, ScreenHeight);
  vt_graphics_SetGraphicsDevice(&device);
  vt_graphics_SetFont(nullptr, 5);  // no host, so no data folder: no default font
  EXPECT_EQ(vt_graphics_context->fontImage, nullptr);
  EXPECT_EQ(vt_graphics_context->fontFirstChar, 32);

  c_Image font;
  vt_graphics_SetFont(&font, 40);
  EXPECT_EQ(vt_graphics_context->fontImage, &font);
  EXPECT_EQ(vt_graphics_context->fontFirstChar, 40);
  vt_graphics_SetGraphicsDevice(nullptr);
}

// Drawing: a real window, frames drawn at the handle.
class ImageDrawTest : public ImageTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open());
    ImageTest::SetUp();
  }
  void BeginFrame(float r = 0, float g = 0, float b = 0) {
    device.BeginRender();
    vt_graphics_BeginRender();
    vt_graphics_Cls(r, g, b);
  }
  void EndFrame() {
    vt_graphics_EndRender();
    device.EndRender();
  }
  // Frame 3 of a 32 x 16 grid of 16 x 8 frames ("grid.png"), which is at
  // (16, 8) with its handle at (8, 4), drawn at (100, 50): the pixels that
  // differ from the file's.
  static int WrongPixelsOfGridFrame3() {
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::vector<int> want = Cells(16 + x, 8 + y);
        wrong += !(PixelAt(92 + x, 46 + y) == Rgb{want[0], want[1], want[2]});
      }
    return wrong;
  }

  GlWindow window;
};

TEST_F(ImageDrawTest, FrameShowsItsOwnPixelsAtTheHandle) {
  std::unique_ptr<c_Image> image(vt_graphics_LoadImage2(Png("grid.png", 32, 16).c_str(), 16, 8, 4, 1));
  BeginFrame();
  vt_graphics_DrawImage(image.get(), 100, 50, 3);  // frame 3 is at (16, 8); handle (8, 4)
  EndFrame();
  EXPECT_EQ(WrongPixelsOfGridFrame3(), 0);
  EXPECT_EQ(PixelAt(91, 46), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(108, 46), (Rgb{0, 0, 0}));
}

// An image loaded with ImageTextureOnDraw holds neither a texture nor pixels
// until it is drawn; then it draws exactly what the file holds.
TEST_F(ImageDrawTest, TextureOnDrawIsMadeFromTheFileAtTheFirstDraw) {
  std::unique_ptr<c_Image> image(
      vt_graphics_LoadImage2(Png("grid.png", 32, 16).c_str(), 16, 8, 4, 1 | c_Image::ImageTextureOnDraw));
  ASSERT_TRUE(image);
  EXPECT_EQ((std::pair{image->surface->Width(), image->surface->Height()}), (std::pair{32, 16}));
  EXPECT_FALSE(image->surface->HoldsPixels());
  EXPECT_EQ(image->surface->ContextSeq(), -1);
  BeginFrame();
  vt_graphics_DrawImage(image.get(), 100, 50, 3);
  EndFrame();
  EXPECT_EQ(image->surface->ContextSeq(), vt_graphics_ContextSeq);
  EXPECT_FALSE(image->surface->HoldsPixels());
  EXPECT_EQ(WrongPixelsOfGridFrame3(), 0);
}

TEST_F(ImageDrawTest, TranslucentTexelsBlendPremultiplied) {
  std::unique_ptr<c_Image> image(vt_graphics_LoadImage(
      Png("glass.png", 4, 4, [](int, int) { return std::vector<int>{255, 0, 0, 128}; }).c_str(), 1, 0));
  BeginFrame(255, 255, 255);
  vt_graphics_DrawImage(image.get(), 0, 0, 0);
  EndFrame();
  const Rgb got = PixelAt(1, 1);  // texel (128, 0, 0, 128) over white
  EXPECT_NEAR(got.r, 255, 1);
  EXPECT_NEAR(got.g, 127, 1);
  EXPECT_NEAR(got.b, 127, 1);
}

TEST_F(ImageDrawTest, DrawImage2WithoutRotationOrScaleMatchesDrawImageAndMinusOneMirrors) {
  std::unique_ptr<c_Image> image(vt_graphics_LoadImage2(Png("sprite.png", 16, 16).c_str(), 16, 16, 1, 1));
  ASSERT_EQ((std::pair{image->handleX, image->handleY}), (std::pair{8.0f, 8.0f}));

  BeginFrame();
  vt_graphics_Translate(5, 3);  // both are drawn under the context's transform
  vt_graphics_DrawImage(image.get(), 100, 100, 0);
  EndFrame();
  const std::vector<unsigned char> plain = Screen();

  BeginFrame();
  vt_graphics_Translate(5, 3);
  vt_graphics_DrawImage2(image.get(), 100, 100, 0, 1, 1, 0);
  EndFrame();
  EXPECT_TRUE(Screen() == plain);
  EXPECT_EQ(vt_graphics_context->matrixStackTop, 0);

  BeginFrame();
  vt_graphics_DrawImage2(image.get(), 100, 100, 0, -1, 1, 0);
  EndFrame();
  int wrong = 0;  // column c of the image lands at 107 - c, mirrored about x = 100
  for (int y = 0; y < 16; ++y)
    for (int c = 0; c < 16; ++c) {
      const std::vector<int> want = Cells(c, y);
      wrong += !(PixelAt(107 - c, 92 + y) == Rgb{want[0], want[1], want[2]});
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ImageDrawTest, RotationTurnsCounterClockwiseAboutTheHandle) {
  // A 16 x 2 bar with its handle at the left end; rotated by 90 it points up.
  std::unique_ptr<c_Image> image(vt_graphics_LoadImage(
      Png("bar.png", 16, 2, [](int, int) { return std::vector<int>{255, 255, 255, 255}; }).c_str(), 1, 0));
  image->p_SetHandle(0, 1);
  BeginFrame();
  vt_graphics_DrawImage2(image.get(), 200, 200, 90, 1, 1, 0);
  EndFrame();
  EXPECT_EQ(PixelAt(200, 190), (Rgb{255, 255, 255}));
  EXPECT_EQ(PixelAt(200, 210), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(210, 200), (Rgb{0, 0, 0}));
}

}  // namespace
