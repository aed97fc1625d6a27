// The device and the loaders inside the host: the window's size and buffer
// swap come from the host's windowing layer, data names from the data folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "graphics/image.h"
#include "host/vt_game.h"
#include "tests/graphics/gl_support.h"
#include "tests/host/null_window_system.h"

using namespace gfxtest;

namespace {

// A windowing layer of a fixed size that counts buffer swaps.
class CountingWindows : public NullWindowSystem {
 public:
  // A window that is always open and focused, whose size is whatever the test last put in width
  // and height.
  bool OpenWindow(const VtWindowDesc&, VtWindowEvents*) override { return true; }
  bool WindowOpen() override { return true; }
  bool Focused() override { return true; }
  void WindowSize(int& w, int& h) override {
    w = width;
    h = height;
  }
  void SwapBuffers() override { ++swaps; }

  int width = 640, height = 480, swaps = 0;
};

// The host globals point at this fixture's host so the device reaches the windowing layer through
// it; TearDown clears them so no later test sees a host that no longer exists.
class HostDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open());
    VtLoopGame::_loopGame = &host;
    VtGame::_game = &host;
    vt_graphics_context = (new c_GraphicsContext)->m_new();
  }
  void TearDown() override {
    VtLoopGame::_loopGame = nullptr;
    VtGame::_game = nullptr;
    vt_graphics_SetGraphicsDevice(nullptr);
  }

  GlWindow window;
  CountingWindows windows;
  VtVantelGame host{&windows};
};

TEST_F(HostDeviceTest, DeviceFollowsTheWindowSizeAndSwapsAtTheEndOfEachFrame) {
  // The size is read from the window when the device is made and again at each BeginRender, which
  // also sets the viewport; EndRender swaps once.
  gxtkGraphics device(host.GraphicsDesc());
  EXPECT_EQ((std::pair{device.Width(), device.Height()}), (std::pair{640, 480}));
  windows.width = 320;
  windows.height = 200;
  EXPECT_EQ(device.Width(), 640) << "the size is read again only when a frame begins";
  device.BeginRender();
  EXPECT_EQ((std::pair{device.Width(), device.Height()}), (std::pair{320, 200}));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ((std::pair{viewport[2], viewport[3]}), (std::pair{320, 200}));
  device.EndRender();
  EXPECT_EQ(windows.swaps, 1);
}

// A watched run of 320 by 200 that the viewer shows full screen (here the
// 640 by 480 window): the game draws at its own size, in the middle, on black;
// clearing, cutting and reading back stay inside it.
TEST_F(HostDeviceTest, AWatchedRunShownFullScreenIsDrawnInTheMiddleOnBlack) {
  // A replay of 320 by 200 that never ends, so the host keeps it under watch for the whole test.
  class Recorded : public VtWatchedReplay {
   public:
    std::optional<std::string> Open(const std::string&) override { return std::nullopt; }
    int Width() const override { return 320; }
    int Height() const override { return 200; }
    void Start() override {}
    bool Ended() override { return false; }
  } recorded;
  host.Watch(&recorded);
  host.FlipViewerFullScreen();
  gxtkGraphics device(host.GraphicsDesc());
  // The white clear stands for an old frame; the black checks below show that BeginRender blackens
  // everything outside the game's area.
  glClearColor(1, 1, 1, 1);  // what a previous frame left
  glClear(GL_COLOR_BUFFER_BIT);
  device.BeginRender();
  EXPECT_EQ((std::pair{device.Width(), device.Height()}), (std::pair{320, 200}));
  device.Cls(0, 0, 255);
  device.SetColor(255, 0, 0);
  device.SetAlpha(1);
  device.DrawRect(10, 20, 30, 40);
  Array<int> read(1);
  // Read coordinates are the game's own, so (15, 25) falls inside the red rectangle.
  device.ReadPixels(read, 15, 25, 1, 1, 0, 1);
  EXPECT_EQ(read[0] & 0xFFFFFF, 0xFF0000) << "read back where the game drew";
  // The game's area is centred: left (640 - 320) / 2 = 160, top (480 - 200) / 2 = 140.
  const int left = (640 - 320) / 2, top = (480 - 200) / 2;
  EXPECT_EQ(PixelAt(left + 15, top + 25), (Rgb{255, 0, 0}));
  EXPECT_EQ(PixelAt(left, top), (Rgb{0, 0, 255})) << "the drawing's corner";
  EXPECT_EQ(PixelAt(left + 319, top + 199), (Rgb{0, 0, 255})) << "the drawing's far corner";
  const std::pair<int, int> around[] = {
      {left - 1, top}, {left + 320, top + 199}, {5, 5}, {320, top - 1}, {320, top + 200}};
  for (const auto& [x, y] : around) {
    EXPECT_EQ(PixelAt(x, y), (Rgb{0, 0, 0})) << "around the drawing at " << x << ", " << y;
  }
  device.EndRender();

  // After the second flip the device must take the window's full size with no scissor, so a clear
  // reaches (5, 5).
  host.FlipViewerFullScreen();  // the window again: the window's own size, uncut
  device.BeginRender();
  EXPECT_EQ((std::pair{device.Width(), device.Height()}), (std::pair{640, 480}));
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  device.Cls(0, 255, 0);
  EXPECT_EQ(PixelAt(5, 5), (Rgb{0, 255, 0}));
  device.EndRender();
}

TEST_F(HostDeviceTest, DefaultFontComesFromTheDataFolderAndUploadsAtOnce) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("data"));
  // The font file is a 768 by 12 strip of opaque white; the loader must split it into 96 frames of
  // 6 by 12.
  ASSERT_TRUE(WritePng(dir.File("data/kessa_font.png"), 96 * 8, 12, 4,
                       MakeRgba(96 * 8, 12, [](int, int) { return std::vector<int>{255, 255, 255, 255}; })));
  const std::filesystem::path start = std::filesystem::current_path();
  // The working folder is moved so that "data/" resolves inside the temporary folder, and it is
  // moved back before any assertion, so a failure does not leave the process in a folder that is
  // then removed.
  std::filesystem::current_path(dir.Path());

  gxtkGraphics device(host.GraphicsDesc());
  vt_graphics_SetGraphicsDevice(&device);
  // A null font makes the context fall back to its default font image, which also becomes the
  // current font.
  vt_graphics_SetFont(nullptr, 32);
  std::filesystem::current_path(start);

  c_Image* font = vt_graphics_context->defaultFontImage;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(vt_graphics_context->fontImage, font);
  EXPECT_EQ(font->frames.Length(), 96);
  EXPECT_EQ((std::pair{font->width, font->height}), (std::pair{6, 12}));
  // The surface's ContextSeq equal to the current one shows it was uploaded into this window's
  // context while loading, not on first draw.
  EXPECT_EQ(font->surface->ContextSeq(), vt_graphics_ContextSeq) << "the window's device uploads a surface when loading it";
}

}  // namespace
