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

class HostDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window.Open());
    VtGlfwGame::_glfwGame = &host;
    VtGame::_game = &host;
    vt_graphics_context = (new c_GraphicsContext)->m_new();
  }
  void TearDown() override {
    VtGlfwGame::_glfwGame = nullptr;
    VtGame::_game = nullptr;
    vt_graphics_SetGraphicsDevice(nullptr);
  }

  GlWindow window;
  CountingWindows windows;
  VtVantelGame host{&windows};
};

TEST_F(HostDeviceTest, DeviceFollowsTheWindowSizeAndSwapsAtTheEndOfEachFrame) {
  gxtkGraphics device;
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

TEST_F(HostDeviceTest, DefaultFontComesFromTheDataFolderAndUploadsAtOnce) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("data"));
  ASSERT_TRUE(WritePng(dir.File("data/kessa_font.png"), 96 * 8, 12, 4,
                       MakeRgba(96 * 8, 12, [](int, int) { return std::vector<int>{255, 255, 255, 255}; })));
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());

  gxtkGraphics device;
  vt_graphics_SetGraphicsDevice(&device);
  vt_graphics_SetFont(nullptr, 32);
  std::filesystem::current_path(start);

  c_Image* font = vt_graphics_context->defaultFontImage;
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(vt_graphics_context->fontImage, font);
  EXPECT_EQ(font->frames.Length(), 96);
  EXPECT_EQ((std::pair{font->width, font->height}), (std::pair{6, 12}));
  EXPECT_EQ(font->surface->ContextSeq(), glfwGraphicsSeq) << "the window's device uploads a surface when loading it";
}

}  // namespace
