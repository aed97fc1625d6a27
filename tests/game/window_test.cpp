// The game in a real window under the X server: the program's own start-up
// (vtInit, vtMain), the real host, GLFW window, OpenGL device, audio and
// input. Frames are stepped by the test, then the screen is captured with
// ImageMagick's "import -window root" and checked region by region, on an X
// server of the test's own so that no other test's window shows in it.

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio/audio_device.h"
#include "game/sim/headless_game.h"
#include "game/core/my_app.h"
#include "tests/game/game_test_support.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "platform/glfw/glfw_window_system.h"
#include "tests/host/private_display.h"
#include "input/input_device.h"

namespace {

struct Rgb {
  int r, g, b;
};

// The screen captured with import, read back with stb_image.
class Screenshot {
 public:
  Screenshot(const std::string& path, int originX, int originY) : originX(originX), originY(originY) {
    const std::string command = "import -window root " + path;
    ok = std::system(command.c_str()) == 0;
    if (ok) pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ok = ok && pixels;
  }
  ~Screenshot() { stbi_image_free(pixels); }
  Screenshot(const Screenshot&) = delete;
  Screenshot& operator=(const Screenshot&) = delete;

  bool Ok() const { return ok; }
  // The pixel at (x, y) of the game window.
  Rgb At(int x, int y) const {
    const unsigned char* p = pixels + ((originY + y) * width + originX + x) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  int originX, originY;
  bool ok = false;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0, channels = 0;
};

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class GameWindowTest : public ::testing::Test {
 protected:
  GameWindowTest() {
    gametest::UseNullAudioBackend();
    if (const char* display = std::getenv("DISPLAY")) previousDisplay = display;
    setenv("DISPLAY", display.name.c_str(), 1);  // GLFW and import both use it
  }

  ~GameWindowTest() override {
    vt_headless_EndGame(host);
    windows.Terminate();
    if (previousDisplay.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", previousDisplay.c_str(), 1);
    }
  }

  // Start-up as the program does it, up to the first rendered frame.
  bool Start() {
    if (display.name.empty() || !windows.Init()) return false;
    host = vt_headless_StartInWindow(&windows, 640, 480);
    return windows.WindowOpen();
  }
  c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }

  void Frame() {
    windows.PollEvents();
    host->UpdateGame();
    host->RenderGame();
  }
  // Renders the current draw list again and captures the screen.
  std::unique_ptr<Screenshot> Capture(const std::string& name) {
    host->RenderGame();
    glFinish();
    int x = 0, y = 0;
    windows.WindowPos(x, y);
    return std::make_unique<Screenshot>((folder.Path() / name).string(), x, y);
  }

  PrivateDisplay display;
  std::string previousDisplay;
  gametest::TempWorkingFolder folder;
  VtGlfwWindowSystem windows;
  VtVantelGame* host = nullptr;
};

TEST_F(GameWindowTest, ShowsTheLoadingScreenThenAFrameFromTheDrawList) {
  ASSERT_TRUE(Start()) << "needs Xvfb";
  c_MyApp& app = App();
  Frame();
  Frame();
  ASSERT_GT(app.loaderStep, 0);
  {
    const auto shot = Capture("loading.png");
    ASSERT_TRUE(shot->Ok());
    EXPECT_TRUE(Near(shot->At(5, 5), {40, 40, 80}));     // background
    EXPECT_TRUE(Near(shot->At(20, 240), {187, 124, 66}));  // the band at 0.7 over it
    // Left of the logo, inside the circle (0.8 yellow) and under the band.
    EXPECT_TRUE(Near(shot->At(185, 200), {239, 176, 47}));
    EXPECT_TRUE(Near(shot->At(182, 240), {239, 176, 47}));
  }

  for (int i = 0; i < 30 && app.loaderStep > 0; ++i) Frame();
  ASSERT_EQ(app.loaderStep, 0);
  // A frame of known records: clear colour, an opaque rectangle, a
  // half-transparent ellipse and the icon sheet's first frame.
  app.p_CLS2D(0, 0, 80, 1);
  app.p_SetCol(255, 0, 0, 1);
  app.p_Rect(40, 40, 100, 60);
  app.p_SetCol(0, 255, 0, 0.5f);
  app.p_Oval(400, 300, 50, 30);
  const auto shot = Capture("frame.png");
  ASSERT_TRUE(shot->Ok());
  EXPECT_TRUE(Near(shot->At(5, 5), {0, 0, 80}));
  EXPECT_TRUE(Near(shot->At(41, 41), {255, 0, 0}));
  EXPECT_TRUE(Near(shot->At(138, 98), {255, 0, 0}));
  EXPECT_TRUE(Near(shot->At(142, 70), {0, 0, 80}));
  EXPECT_TRUE(Near(shot->At(400, 300), {0, 128, 40}));
  EXPECT_TRUE(Near(shot->At(445, 300), {0, 128, 40}));
  EXPECT_TRUE(Near(shot->At(400, 335), {0, 0, 80}));
}

}  // namespace
