// The real window on a private virtual X screen of 1280 by 720: its title,
// size and place, the close request, and the full-screen round trip.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <thread>

#include "tests/host/child_process.h"
#include "tests/host/private_display.h"

namespace {

struct Geometry {
  std::string title;
  int x = -1, y = -1, width = -1, height = -1;
};

// Tests of programs that open their window on a private display.
class PrivateScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(display.name.empty()) << "Xvfb did not start"; }

  std::unique_ptr<ChildProcess> Start(const std::string& program, EnvChanges env = {},
                                      const std::string& workingFolder = "") {
    env.push_back("DISPLAY=" + display.name);
    return std::make_unique<ChildProcess>(std::vector<std::string>{program}, "", env, false, workingFolder);
  }

  // Runs a shell command against the private display; its standard output.
  std::string Shell(const std::string& command) {
    const std::string full = "DISPLAY=" + display.name + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(full.c_str(), "r")) {
      char buffer[512];
      while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
      pclose(pipe);
    }
    return out;
  }

  // The visible window of a child (there is one at a time), waiting a while
  // for it to appear; empty if it does not.
  std::string WindowOf(const ChildProcess& child) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string id = Shell("xdotool search --onlyvisible --pid " + std::to_string(child.Pid()));
      if (!id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
  }

  Geometry Describe(const std::string& window) {
    const std::string info = Shell("xwininfo -id " + window);
    Geometry g;
    std::smatch m;
    if (std::regex_search(info, m, std::regex("Window id: \\S+ \"(.*)\""))) g.title = m[1];
    auto number = [&](const char* label) {
      std::smatch n;
      return std::regex_search(info, n, std::regex(std::string(label) + ":\\s+(-?\\d+)")) ? std::stoi(n[1]) : -1;
    };
    g.x = number("Absolute upper-left X");
    g.y = number("Absolute upper-left Y");
    g.width = number("Width");
    g.height = number("Height");
    return g;
  }

  std::string FocusedWindow() {
    const std::string id = Shell("xdotool getwindowfocus");
    return id.substr(0, id.find('\n'));
  }

  // The colours of screen pixels as ImageMagick names them, e.g. "srgb(0,0,80)".
  std::vector<std::string> ScreenPixels(const std::vector<std::pair<int, int>>& points) {
    const std::string shot = folder / "screen.png";
    Shell("import -window root " + shot);
    std::string format;
    for (const auto& [x, y] : points) format += "%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) + "}]\\n";
    const std::string text = Shell("convert " + shot + " -format '" + format + "' info:");
    std::vector<std::string> colours;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      colours.push_back(text.substr(start, end - start));
    return colours;
  }

  void ExpectCentredWindow(const std::string& window) {
    const Geometry g = Describe(window);
    EXPECT_EQ(g.title, "Brakkel");
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    EXPECT_EQ(g.x, (1280 - 640) / 2);
    EXPECT_EQ(g.y, (720 - 480) / 2);
  }

  TempFolder folder;
  PrivateDisplay display;
};

// The window probe: the real host and windowing layer with a small delegate.
class GameWindow : public PrivateScreen {
 protected:
  void SetUp() override {
    PrivateScreen::SetUp();
    probe = Start(WINDOW_PROBE_PATH);
    ASSERT_TRUE(probe->WaitForOutput("shown 1 ")) << probe->Out() << probe->Err();
  }
  std::string WindowId() { return WindowOf(*probe); }

  std::unique_ptr<ChildProcess> probe;
};

TEST_F(GameWindow, OpensTitledCentredResizableAndDrawn) {
  const std::string window = WindowId();
  ASSERT_FALSE(window.empty());
  ExpectCentredWindow(window);
  EXPECT_EQ(Shell("xprop -id " + window + " WM_NORMAL_HINTS").find("maximum size"), std::string::npos)
      << "the window cannot be resized";
  // The window is cleared to dark blue; the screen around it is not.
  EXPECT_EQ(ScreenPixels({{640, 360}, {100, 100}}), (std::vector<std::string>{"srgb(0,0,80)", "srgb(0,0,0)"}));
}

TEST_F(GameWindow, CloseRequestIsRefusedAndReachesTheGameAsTheCloseKey) {
  const std::string window = WindowId();
  ASSERT_FALSE(window.empty());
  Shell(std::string(CLOSE_REQUEST_PATH) + " " + window);
  ASSERT_TRUE(probe->WaitForOutput("key 1 432\nkey 2 432\n")) << probe->Out();
  EXPECT_TRUE(probe->Running());
  EXPECT_EQ(WindowId(), window) << "the window was closed";

  // The probe ends at the second close key, as the game does at the first.
  Shell(std::string(CLOSE_REQUEST_PATH) + " " + window);
  EXPECT_EQ(probe->Wait(), 0);
  EXPECT_EQ(probe->Out().substr(probe->Out().size() - 20), "key 2 432\nkey 1 432\n");
}

TEST_F(GameWindow, FullScreenAndBackKeepTheKeyboardFocus) {
  Shell("xdotool key F11");
  ASSERT_TRUE(probe->WaitForOutput("shown 2 1280x720\n")) << probe->Out();
  std::string window = WindowId();
  const Geometry full = Describe(window);
  EXPECT_EQ(full.x, 0);
  EXPECT_EQ(full.y, 0);
  EXPECT_EQ(full.width, 1280);
  EXPECT_EQ(full.height, 720);
  EXPECT_EQ(FocusedWindow(), window);
  EXPECT_EQ(ScreenPixels({{0, 0}, {1279, 719}}), (std::vector<std::string>{"srgb(0,0,80)", "srgb(0,0,80)"}));

  Shell("xdotool key F11");  // reaches the game only if the full-screen window has the focus
  ASSERT_TRUE(probe->WaitForOutput("shown 3 640x480\n")) << probe->Out();
  window = WindowId();
  ExpectCentredWindow(window);
  EXPECT_EQ(FocusedWindow(), window);
}

// The whole game, started in a folder of its own (it keeps its saved state in
// the working folder) that sees the repository's data.
TEST_F(PrivateScreen, TheGameEndsWithStatusZeroWhenItsWindowIsClosed) {
  std::filesystem::create_directory_symlink(std::filesystem::path(BRAKKEL_SOURCE_DIR) / "data", folder / "data");
  auto game = Start(std::string(BRAKKEL_BINARY_DIR) + "/brakkel", {"ALSOFT_CONF=" + NullAudioConfig()},
                    folder.path);
  const std::string window = WindowOf(*game);
  ASSERT_FALSE(window.empty()) << game->Out() << game->Err();
  EXPECT_EQ(Describe(window).title, "Brakkel");
  Shell(std::string(CLOSE_REQUEST_PATH) + " " + window);
  EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
