// The game in a real window on an X server of the test's own: switching to
// full screen and back re-creates the OpenGL context twice, and every image
// of the game, which keeps no pixel copies once uploaded, is drawn again
// from its file exactly as before.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/sim/headless_game.h"
#include "game/core/my_app.h"
#include "game/frontend/asset_table.h"
#include "graphics/image.h"
#include "host/app.h"
#include "platform/glfw/glfw_window_system.h"
#include "tests/game/game_test_support.h"
#include "tests/host/private_display.h"

namespace {

class ContextSwitchTest : public ::testing::Test {
 protected:
  ContextSwitchTest() { gametest::UseNullAudioBackend(); }
  ~ContextSwitchTest() override {
    vt_headless_EndGame(host);
    windows.Terminate();
  }

  c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }

  // The game window's pixels as import captures them from the screen.
  std::vector<unsigned char> Capture(const std::string& name) {
    host->RenderGame();
    glFinish();
    int x = 0, y = 0, width = 0, height = 0, channels = 0;
    windows.WindowPos(x, y);
    const std::string path = (folder.Path() / name).string();
    if (std::system(("import -window root " + path).c_str()) != 0) return {};
    std::unique_ptr<unsigned char, decltype(&stbi_image_free)> screen(
        stbi_load(path.c_str(), &width, &height, &channels, 3), &stbi_image_free);
    if (!screen || x < 0 || y < 0 || x + 640 > width || y + 480 > height) return {};
    std::vector<unsigned char> window;
    for (int row = 0; row < 480; ++row) {
      const unsigned char* from = screen.get() + ((y + row) * width + x) * 3;
      window.insert(window.end(), from, from + 640 * 3);
    }
    return window;
  }

  PrivateDisplay display;
  DisplayVariable displayVariable{display.name};  // GLFW and import both use it
  gametest::TempWorkingFolder folder;
  VtGlfwWindowSystem windows;
  VtVantelGame* host = nullptr;
};

TEST_F(ContextSwitchTest, EveryImageIsDrawnAgainFromItsFile) {
  ASSERT_FALSE(display.name.empty()) << "needs Xvfb";
  ASSERT_TRUE(windows.Init());
  host = vt_headless_StartInWindow(&windows, 640, 480);
  ASSERT_TRUE(windows.WindowOpen());
  c_MyApp& app = App();
  for (int i = 0; i < 40 && app.loaderStep != 0; ++i) {
    windows.PollEvents();
    host->UpdateGame();
    host->RenderGame();
  }
  ASSERT_EQ(app.loaderStep, 0);

  // Every image slot's first frames side by side, in a list of their own.
  app.p_CLS2D(0, 0, 0, 1);
  app.p_SetCol(255, 255, 255, 1);
  int drawn = 0;
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    c_Image* image = app.images[slot.slot];
    ASSERT_TRUE(image && image->surface) << slot.name;
    EXPECT_FALSE(image->surface->HoldsPixels()) << slot.name << " keeps a pixel copy";
    for (int frame = 0; frame < 3 && frame < slot.frameCount; ++frame, ++drawn)
      app.p_DrawImg(slot.slot, 40.0f + static_cast<float>(drawn % 6) * 110, 50.0f + static_cast<float>(drawn / 6) * 80,
                    static_cast<float>(frame));
  }
  const std::vector<unsigned char> before = Capture("before.png");
  ASSERT_FALSE(before.empty());

  // Full screen and back, with no update in between: the loader does not
  // run, so every texture of the new context must come from the files.
  const int contextBefore = vt_graphics_ContextSeq;
  app.p_FullscreenFlip();
  host->RenderGame();
  app.p_FullscreenFlip();
  EXPECT_EQ(vt_graphics_ContextSeq, contextBefore + 2);
  const std::vector<unsigned char> after = Capture("after.png");
  ASSERT_EQ(after.size(), before.size());
  int different = 0;
  for (size_t i = 0; i < before.size(); ++i) different += before[i] != after[i];
  EXPECT_EQ(different, 0) << "bytes of the window that differ after the context was re-created";
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    const gxtkSurface* surface = app.images[slot.slot]->surface;
    EXPECT_EQ(surface->ContextSeq(), vt_graphics_ContextSeq) << slot.name;
    EXPECT_FALSE(surface->HoldsPixels()) << slot.name;
  }
}

// A window system on GLFW that, like the browser's canvas, keeps its window
// and OpenGL context when the game asks again for a window of the same size
// (its desktop is the game's 640 by 480), or one that makes a new window and
// context every time, as the desktop's does.
class CanvasLikeWindows : public VtGlfwWindowSystem {
 public:
  explicit CanvasLikeWindows(bool keepsContext) : keepsContext(keepsContext) {}
  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override {
    int width = 0, height = 0;
    WindowSize(width, height);
    kept = keepsContext && WindowOpen() && width == desc.width && height == desc.height;
    return kept || VtGlfwWindowSystem::OpenWindow(desc, events);
  }
  bool OpenedNewContext() override { return !kept; }
  VtDisplayMode DesktopMode() override {
    if (!keepsContext) return VtGlfwWindowSystem::DesktopMode();
    return {vt_window_Width, vt_window_Height, vt_window_ColourBits, vt_window_ColourBits, vt_window_ColourBits};
  }

 private:
  const bool keepsContext;
  bool kept = false;
};

// The texture names the current OpenGL context holds: names are handed out
// from 1 up, so the first few thousand cover every texture the game makes.
int LiveTextures() {
  constexpr GLuint MaxName = 8192;
  int live = 0;
  for (GLuint name = 1; name <= MaxName; ++name) live += glIsTexture(name) == GL_TRUE;
  return live;
}

class FullScreenTextures : public ::testing::TestWithParam<bool> {
 protected:
  FullScreenTextures() { gametest::UseNullAudioBackend(); }
  ~FullScreenTextures() override {
    if (host) vt_headless_EndGame(host);
    windows.Terminate();
  }

  PrivateDisplay display;
  DisplayVariable displayVariable{display.name};
  gametest::TempWorkingFolder folder;
  CanvasLikeWindows windows{GetParam()};
  VtVantelGame* host = nullptr;
};

// Ten switches to full screen and back (after a first one), each followed by a render of every
// image: the context's textures stay as many as before. Where the context
// is kept, the surfaces keep their textures (nothing is decoded again);
// where it is new, each surface decodes its file into the new context.
TEST_P(FullScreenTextures, TenSwitchesLeaveAsManyLiveTexturesAsBefore) {
  ASSERT_FALSE(display.name.empty()) << "needs Xvfb";
  ASSERT_TRUE(windows.Init());
  host = vt_headless_StartInWindow(&windows, vt_window_Width, vt_window_Height);
  c_MyApp& app = *static_cast<c_MyApp*>(vt_app__app);
  for (int i = 0; i < 40 && app.loaderStep != 0; ++i) {
    windows.PollEvents();
    host->UpdateGame();
    host->RenderGame();
  }
  ASSERT_EQ(app.loaderStep, 0);
  const auto drawEveryImage = [&] {
    app.p_CLS2D(0, 0, 0, 1);
    for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) app.p_DrawImg(slot.slot, 320, 240, 0);
    host->RenderGame();
  };
  const auto switchTwice = [&] {
    app.p_FullscreenFlip();
    drawEveryImage();
    app.p_FullscreenFlip();
    drawEveryImage();
  };
  // Once first: a new context holds only the textures drawn since, not
  // those the loader made for images the screen does not show.
  switchTwice();
  const int texturesBefore = LiveTextures();
  const int contextBefore = vt_graphics_ContextSeq;
  ASSERT_GT(texturesBefore, 0);

  constexpr int Switches = 10;
  for (int i = 0; i < Switches; ++i) {
    switchTwice();
    EXPECT_EQ(LiveTextures(), texturesBefore) << "after switch " << i + 1;
  }
  const bool kept = GetParam();
  EXPECT_EQ(vt_graphics_ContextSeq, contextBefore + (kept ? 0 : 2 * Switches));
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    EXPECT_EQ(app.images[slot.slot]->surface->ContextSeq(), vt_graphics_ContextSeq) << slot.name;
  }
}

INSTANTIATE_TEST_SUITE_P(KeptAndNewContexts, FullScreenTextures, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "KeptContext" : "NewContext";
                         });

}  // namespace
