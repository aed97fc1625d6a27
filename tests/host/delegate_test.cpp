// The framework's delegate with the real devices: what it creates when the
// game starts and how it brackets the application's updates and renders.
// OpenGL calls without a current context do nothing, so no window is needed.
#include <gtest/gtest.h>

#include "audio/audio_device.h"
#include "tests/host/child_process.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "input/input_device.h"
#include "tests/host/scripted_windows.h"

namespace {

constexpr int KeyDown = c_VtGameEvent::KeyDown;

// Records in calls the order in which the framework reaches the application's handlers, plus what
// each handler could see of the device globals at that moment.
class RecordingApp : public c_App {
 public:
  std::string calls;
  std::vector<int> hitsSeen;
  bool renderedInsideTheBrackets = false;
  bool devicesReadyAtCreate = false;

  int p_OnCreate() override {
    calls += "create ";
    // True only if the graphics, audio and input devices all exist when the application's create
    // handler runs; the first test expects that.
    devicesReadyAtCreate = vt_graphics_device && vt_audio_device && vt_input_device;
    return 0;
  }
  int p_OnSuspend() override {
    calls += "suspend ";
    return 0;
  }
  int p_OnResume() override {
    calls += "resume ";
    return 0;
  }
  int p_OnUpdate() override {
    calls += "update ";
    // Logs the LetterA hit count at each update; with one key press before two updates the test
    // expects {1, 0}, so a hit is seen by exactly one update.
    hitsSeen.push_back(vt_input_KeyHit(vt_keys::LetterA));
    return 0;
  }
  int p_OnRender() override {
    calls += "render ";
    // Holds only if the render device is set, and set to the graphics device, while the render
    // handler runs.
    renderedInsideTheBrackets = vt_graphics_renderDevice && vt_graphics_renderDevice == vt_graphics_device;
    return 0;
  }
};

class GameDelegate : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before StartGame, which creates the audio device; points OpenAL Soft's
    // configuration at NullAudioConfig().
    setenv("ALSOFT_CONF", NullAudioConfig().c_str(), 1);
    // The free functions such as vt_app_SetUpdateRate and vt_app_Millisecs reach the host through
    // these pointers; TearDown clears them because the host dies with the fixture.
    VtGame::_game = VtLoopGame::_loopGame = &host;
    vtInit();
    app = static_cast<RecordingApp*>((new RecordingApp)->m_new());
  }
  void TearDown() override { VtGame::_game = VtLoopGame::_loopGame = nullptr; }

  // Declaration order is construction order: windows logs into log and host drives windows, so
  // each must follow what it uses.
  EventLog log;
  ScriptedWindows windows{log};
  VtLoopGame host{&windows};
  RecordingApp* app = nullptr;
};

TEST_F(GameDelegate, CreatesTheDevicesBeforeTheApplicationAndRegistersThem) {
  ASSERT_EQ(host.Delegate(), vt_app__delegate);
  EXPECT_EQ(app->calls, "");
  host.StartGame();
  EXPECT_EQ(app->calls, "create ");
  EXPECT_TRUE(app->devicesReadyAtCreate);
  ASSERT_NE(vt_app__delegate->graphics, nullptr);
  EXPECT_EQ(vt_graphics_device, vt_app__delegate->graphics);
  ASSERT_NE(vt_app__delegate->audio, nullptr);
  EXPECT_EQ(vt_audio_device, vt_app__delegate->audio);
  ASSERT_NE(vt_app__delegate->input, nullptr);
  EXPECT_EQ(vt_input_device, vt_app__delegate->input);
}

TEST_F(GameDelegate, HitsReachExactlyOneUpdateAndRendersAreBracketed) {
  host.StartGame();
  host.KeyEvent(KeyDown, vt_keys::LetterA);
  host.UpdateGame();
  host.UpdateGame();
  host.RenderGame();
  host.SuspendGame();
  host.ResumeGame();
  EXPECT_EQ(app->calls, "create update update render suspend resume ");
  EXPECT_EQ(app->hitsSeen, (std::vector<int>{1, 0}));
  EXPECT_TRUE(app->renderedInsideTheBrackets);
  // Cleared again after the render, so the render device is set only for the duration of a render.
  EXPECT_EQ(vt_graphics_renderDevice, nullptr);
}

TEST_F(GameDelegate, UpdateRateGoesToTheHostAndIsRemembered) {
  // The scripted clock is in seconds: 2.0 s gives 2000 ms below.
  windows.now = 2.0;
  vt_app_SetUpdateRate(30);
  EXPECT_EQ(host.UpdateRate(), 30);
  EXPECT_EQ(vt_app__updateRate, 30);
  EXPECT_EQ(vt_app_Millisecs(), 2000);
}

}  // namespace
