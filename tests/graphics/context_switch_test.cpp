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
  const int contextBefore = glfwGraphicsSeq;
  app.p_FullscreenFlip();
  host->RenderGame();
  app.p_FullscreenFlip();
  EXPECT_EQ(glfwGraphicsSeq, contextBefore + 2);
  const std::vector<unsigned char> after = Capture("after.png");
  ASSERT_EQ(after.size(), before.size());
  int different = 0;
  for (size_t i = 0; i < before.size(); ++i) different += before[i] != after[i];
  EXPECT_EQ(different, 0) << "bytes of the window that differ after the context was re-created";
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    const gxtkSurface* surface = app.images[slot.slot]->surface;
    EXPECT_EQ(surface->ContextSeq(), glfwGraphicsSeq) << slot.name;
    EXPECT_FALSE(surface->HoldsPixels()) << slot.name;
  }
}

}  // namespace
