// The frame cycle of the game object, run headless through the real host,
// delegate and input device: fitting the virtual screen, pointer mapping,
// the draw list replay, the latches, function keys and suspension.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "game/core/draw_record.h"
#include "input/key_codes.h"
#include "game/sim/headless_game.h"
#include "tests/game/game_test_support.h"
#include "graphics/image.h"
#include "host/app.h"

// Every allocation of the test program is counted, so a test can show that
// a stretch of the game allocates nothing.
namespace {
long allocationCount = 0;
}  // namespace

// GCC cannot see that the replaced operator new below returns malloc'd
// memory and warns that freeing it is mismatched; it is not.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using DrawKind = c_HeadlessGraphics::DrawKind;


class FrameCycleTest : public ::testing::Test {
 protected:
  FrameCycleTest() { gametest::UseNullAudioBackend(); }

  static std::vector<c_HeadlessGraphics::DrawCall> CallsOf(c_HeadlessGame& game, DrawKind kind) {
    std::vector<c_HeadlessGraphics::DrawCall> calls;
    for (const auto& call : game.Graphics().calls) {
      if (call.kind == kind) calls.push_back(call);
    }
    return calls;
  }

  gametest::TempWorkingFolder folder;
};

TEST_F(FrameCycleTest, TheVirtualScreenFitsTheDevice) {
  struct Case {
    int width, height;
    float overscan;
    float scale, virtualWidth, virtualHeight;
    int fitAxis, landscape;
  } cases[] = {
      {1280, 720, 0, 2, 640, 360, 1, 1},
      {600, 800, 0, 800.0f / 480, 360, 480, 2, 0},
      {800, 600, 0, 1.25f, 640, 480, 1, 1},
      {1280, 720, 64, 1.8f, 640, 360, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " overscan " << c.overscan);
    c_HeadlessGame game(c.width, c.height);
    c_MyApp& app = game.App();
    vt_Brakkel_overscan = c.overscan;
    app.p_CLS2D(10, 20, 30, 1);
    app.p_Rect(0, 0, 10, 10);
    game.Render();
    EXPECT_FLOAT_EQ(app.scaleX, c.scale);
    EXPECT_FLOAT_EQ(app.scaleY, c.scale);
    EXPECT_FLOAT_EQ(vt_Brakkel_jscrw, c.virtualWidth);
    EXPECT_FLOAT_EQ(vt_Brakkel_jscrh, c.virtualHeight);
    EXPECT_EQ(app.fitAxis, c.fitAxis);
    EXPECT_EQ(app.landscape, c.landscape);

    // The fill covers the device in the clear colour; the record is scaled
    // and offset by the overscan (36 = 64 * 720 / 1280 vertically).
    const auto rects = CallsOf(game, DrawKind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ((std::vector<float>{rects[0].x, rects[0].y, rects[0].width, rects[0].height}),
              (std::vector<float>{-1, -1, c.width + 2.0f, c.height + 2.0f}));
    EXPECT_EQ((std::vector<float>{rects[0].red, rects[0].green, rects[0].blue}), (std::vector<float>{10, 20, 30}));
    const float offsetY = c.overscan * c.height / c.width;
    EXPECT_FLOAT_EQ(rects[1].x, c.overscan);
    EXPECT_FLOAT_EQ(rects[1].y, offsetY);
    EXPECT_FLOAT_EQ(rects[1].width, 10 * c.scale);
  }
}

TEST_F(FrameCycleTest, ThePointerMapsToVirtualUnits) {
  c_HeadlessGame game(1280, 720);  // scale 2
  c_MyApp& app = game.App();
  game.Render();
  game.MouseMove(100, 50);
  game.Update();
  EXPECT_EQ(app.mouseX, 50);
  EXPECT_EQ(app.mouseY, 25);
  EXPECT_EQ(app.pointerDown, 0);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(app.touchDown[i], 0);
    EXPECT_EQ(app.touchX[i], -3717);
    EXPECT_EQ(app.touchY[i], -3717);
  }

  // A press that starts this update: no drag jump from the old position.
  game.MouseDown(401, 301);
  game.Update();
  EXPECT_EQ(app.mouseX, 200);
  EXPECT_EQ(app.oldMouseX, 200);
  EXPECT_EQ(app.oldMouseY, 150);
  EXPECT_EQ(app.pointerDown, 1);
  EXPECT_EQ(app.mouseHits, 1);
  EXPECT_EQ(app.touchDown[0], 1);  // the left button is touch 0
  EXPECT_EQ(app.touchX[0], 200);

  // While held, the old position is that of the previous update.
  game.MouseMove(421, 301);
  game.Update();
  EXPECT_EQ(app.oldMouseX, 200);
  EXPECT_EQ(app.mouseX, 210);
  EXPECT_EQ(app.mouseHits, 0);

  game.MouseUp(421, 301);
  game.TouchDown(3, 40, 60);
  game.Update();
  EXPECT_EQ(app.touchDown[0], 0);
  EXPECT_EQ(app.touchX[0], -3717);
  EXPECT_EQ(app.touchDown[3], 1);
  EXPECT_EQ(app.touchX[3], 20);
  EXPECT_EQ(app.touchY[3], 30);
  EXPECT_EQ(app.pointerDown, 1);  // any touch counts
}

TEST_F(FrameCycleTest, TheRenderReplaysTheLatestListUpToItsLimit) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  // During loading each update draws the loading screen with the spinner
  // turned 16 degrees further; of two updates only the second is shown.
  game.Update();
  game.Update();
  game.Render();
  const auto ovals = CallsOf(game, DrawKind::Oval);
  ASSERT_EQ(ovals.size(), 23u);
  const double phi = (16 + 196) * 3.14159265358979 / 180;
  EXPECT_NEAR(ovals[0].x + ovals[0].width / 2, 320 + std::sin(phi) * 480 * 0.25, 1e-3);
  EXPECT_NEAR(ovals[0].y + ovals[0].height / 2, 240 - std::cos(phi) * 480 * 0.25, 1e-3);
  EXPECT_FLOAT_EQ(ovals[0].alpha, 0);
  EXPECT_FLOAT_EQ(ovals[10].alpha, 1);

  // A render without an update shows the same list again.
  game.Render();
  EXPECT_EQ(CallsOf(game, DrawKind::Oval).size(), 23u);

  // More than 2499 records: the rest is not drawn.
  app.p_CLS2D();
  for (int i = 0; i < 2600; ++i) app.p_Rect(static_cast<float>(i), 0, 1, 1);
  game.Render();
  const auto rects = CallsOf(game, DrawKind::Rect);
  ASSERT_EQ(rects.size(), 1u + 2499u);
  EXPECT_FLOAT_EQ(rects.back().x, 2498);
}

TEST_F(FrameCycleTest, ImageRecordsDrawTheirFrameScaledForTheLoadedResolution) {
  c_HeadlessGame game(1280, 720);  // "-hd2" files, drawn at a quarter of their size
  c_MyApp& app = game.App();
  game.Render();
  // A 64 x 32 sheet of two 32 x 32 frames in slot 5, centre handle.
  c_Image* image = new c_Image();
  image->p_Init2(vt_graphics_device->CreateSurface(64, 32), 0, 0, 32, 32, 2, 1, nullptr, 0, 0, 64, 32);
  app.images[5] = image;
  app.p_CLS2D();
  app.p_SetSize(2);
  app.p_DrawImg(5, 100, 50, 1.9f);
  app.p_DrawImg(5, 100, 50, 2);   // a frame the image lacks draws nothing
  app.p_DrawImg(6, 100, 50, 0);   // nor does an empty slot
  game.Render();
  const auto surfaces = CallsOf(game, DrawKind::Surface);
  ASSERT_EQ(surfaces.size(), 1u);
  EXPECT_EQ(surfaces[0].sourceX, 32);  // frame 1.9 truncates to 1
  // Scale 2 (device) x 2 (size) x 0.25 (resolution) = 1, centred on (200, 100).
  EXPECT_FLOAT_EQ(surfaces[0].matrix[0], 1);
  EXPECT_FLOAT_EQ(surfaces[0].matrix[4], 200 - 16);
  EXPECT_FLOAT_EQ(surfaces[0].matrix[5], 100 - 16);
}

TEST_F(FrameCycleTest, BackClosesTheCreditsBoxOnceAndLatches) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Render();
  game.FinishLoading();
  ASSERT_EQ(app.screen, c_MyApp::ScreenMenu);
  app.creditsOpen = 1;
  game.KeyDown(vt_keys::Escape);
  game.Update();
  EXPECT_EQ(app.creditsOpen, 0);
  EXPECT_EQ(app.keyLatch, 1);
  EXPECT_EQ(app.touchLatch, 1);

  // Held on, the key does nothing more.
  app.creditsOpen = 1;
  game.Update();
  EXPECT_EQ(app.creditsOpen, 1);
  EXPECT_EQ(app.keyLatch, 1);

  // Released, the latch clears; the next press closes the box again.
  game.KeyUp(vt_keys::Escape);
  game.Update();
  EXPECT_EQ(app.keyLatch, 0);
  EXPECT_EQ(app.creditsOpen, 1);
  game.KeyDown(vt_keys::Escape);
  game.Update();
  EXPECT_EQ(app.creditsOpen, 0);
  game.KeyUp(vt_keys::Escape);

  // The option box keeps both latches set, so the menu beneath ignores input.
  app.optionsOpen = 1;
  app.optionsAnim = 30;
  game.Update();
  EXPECT_EQ(app.keyLatch, 1);
  EXPECT_EQ(app.touchLatch, 1);
}

TEST_F(FrameCycleTest, SuspendingDuringPlayResumesPaused) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Render();
  game.FinishLoading();
  app.screen = c_MyApp::ScreenNewGame;
  game.Update();
  ASSERT_EQ(app.screen, c_MyApp::ScreenPlay);
  app.virtualKeys[vt_actions::Left] = 2;
  vt_Brakkel_iCadeControls = 1;

  game.Suspend();
  EXPECT_EQ(game.Host().UpdateRate(), 5);
  EXPECT_EQ(app.paused, 1);
  EXPECT_EQ(app.virtualKeys[vt_actions::Left], 0);
  EXPECT_EQ(vt_Brakkel_iCadeControls, 0);
  EXPECT_FALSE(folder.Read(".vantelstate").empty());  // progress saved

  game.Resume();
  EXPECT_EQ(game.Host().UpdateRate(), 60);
  EXPECT_EQ(app.paused, 1);
  EXPECT_EQ(app.pauseOpen, 1);
  EXPECT_EQ(app.pauseY, 240);

  // Outside play nothing is left paused.
  app.screen = c_MyApp::ScreenMenu;
  game.Suspend();
  game.Resume();
  EXPECT_EQ(app.paused, 0);
  EXPECT_EQ(app.pauseOpen, 0);
}

TEST_F(FrameCycleTest, FunctionKeysToggleOverlayScoreAndFullScreen) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Render();
  game.FinishLoading();

  game.Press(vt_keys::F2);
  game.Press(vt_keys::F1);
  game.Update();
  EXPECT_EQ(app.hudHidden, 1);
  EXPECT_EQ(vt_Brakkel_DebugMode, 1);
  // The overlay is the last text of the frame, on the bottom line.
  const float* last = app.drawList.Data() + app.drawCount - c_MyApp::DrawRecordSize;
  EXPECT_EQ(last[vt_draw_record::Kind], 90);
  EXPECT_FLOAT_EQ(last[vt_draw_record::Y], 480 - 16 + 5);
  EXPECT_EQ(last[vt_draw_record::Frame], '0' - 32);  // "...,1.0"

  game.Press(vt_keys::F11);
  game.Update();
  EXPECT_EQ(app.fullScreen, 1);
  EXPECT_TRUE(game.Windows().fullscreen);
  EXPECT_EQ(game.Windows().width, 1280);
  game.Render();  // the new size restarts the loader, which picks the images for it
  EXPECT_EQ(app.loaderStep, 1);
  game.Update();
  EXPECT_EQ(app.hdFactor, 4);

  game.Press(vt_keys::F11);
  game.Update();
  EXPECT_EQ(app.fullScreen, 0);
  EXPECT_FALSE(game.Windows().fullscreen);
  EXPECT_EQ(game.Windows().width, 640);
  EXPECT_EQ(game.Windows().height, 480);
}

TEST_F(FrameCycleTest, FramesDoNotAllocate) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Render();
  game.FinishLoading();
  // Screen 0 runs no screen method: the update is the frame cycle alone,
  // with input, latches and the debug overlay.
  app.screen = 0;
  vt_Brakkel_DebugMode = 1;
  game.MouseDown(100, 100);
  game.Frames(2);

  const long before = allocationCount;
  game.Frames(3);
  app.p_CLS2D(0, 0, 80, 1);
  app.p_Text(10, 10, "Score");
  app.p_Text(10, 30, 1234567, 1, 1);
  c_TextBuffer text;
  text.AppendRight(987, 8, String::FromChar('0')).Append(" ").AppendFloat(0.1);
  app.p_Text(10, 50, text);
  for (int i = 0; i < 3000; ++i) app.p_Oval(1, 2, 3, 4);
  game.Render();
  EXPECT_EQ(allocationCount - before, 0);
}

// Play with its score display, then the game-over panel with the rank of a
// new best score: every frame's text is laid out without allocating.
TEST_F(FrameCycleTest, PlayAndGameOverFramesDoNotAllocate) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Render();
  game.FinishLoading();
  app.panelWidth = 140;
  app.gameMode = 2;
  app.screen = c_MyApp::ScreenNewGame;
  game.Frames(200);  // past the intro: the tune has started
  app.score = 98765432;

  const long before = allocationCount;
  game.Frames(30);
  app.dead = 1;
  game.Frames(60);
  EXPECT_EQ(allocationCount - before, 0);
  EXPECT_EQ(app.screen, c_MyApp::ScreenPlay);
  EXPECT_GT(app.gameOverTimer, 50);
}

TEST_F(FrameCycleTest, RatesAreMeasuredFromTheClock) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Update(20);
  EXPECT_EQ(app.updateFpsNow, 50);
  EXPECT_EQ(app.updateFps, 5);  // smoothed: (0 * 9 + 50) / 10
  game.Update(25);
  EXPECT_EQ(app.updateFpsNow, 40);
  EXPECT_EQ(app.updateFps, 8);
  game.Update(0);  // the clock has not advanced: the last rate is kept
  EXPECT_EQ(app.updateFpsNow, 40);
  EXPECT_EQ(app.updateFps, 11);
  game.Render(10);
  EXPECT_EQ(app.renderFpsNow, 1000 / 55);
}

}  // namespace
