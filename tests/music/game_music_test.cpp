// The whole program with the music player switched on: the real start-up,
// host main loop, window, OpenGL and OpenAL Soft writing its mix to a WAVE
// file. A steering bot plays a game of each mode for three passes of the
// music while the sound setting is "music only" and the streamed tune's file
// is absent, so the captured mix is the player's alone; the capture is then
// measured.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "tests/audio/sound_files.h"
#include "game/core/globals.h"
#include "game/sim/headless_game.h"
#include "game/core/my_app.h"
#include "game/frontend/asset_table.h"
#include "game/sim/bot_at_keyboard.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "platform/glfw/glfw_window_system.h"
#include "input/input_device.h"
#include "tests/music/music_fixture.h"

namespace {

constexpr int Hertz = 44100;
constexpr int RowSamples = Hertz * 80 / 1000;  // tempo 100
constexpr int PassSamples = 64 * RowSamples;
constexpr int Passes = 3;

// The GLFW windowing layer with a script run after every event poll, and an
// end the script can call. Without a window manager the window would never
// get focus, and the host suspends a game without it.
class ScriptedGlfwWindows : public VtGlfwWindowSystem {
 public:
  std::function<void()> script;
  bool ended = false;

  void PollEvents() override {
    VtGlfwWindowSystem::PollEvents();
    if (script) script();
  }
  bool WindowOpen() override { return !ended && VtGlfwWindowSystem::WindowOpen(); }
  bool Focused() override { return true; }
  bool Iconified() override { return false; }
};

// The program's host, steered by a script before each update and counting
// its updates and renders.
class ScriptedHost : public VtVantelGame {
 public:
  using VtVantelGame::VtVantelGame;
  std::function<void()> beforeUpdate;
  int updates = 0, renders = 0;

  void UpdateGame() override {
    if (beforeUpdate) beforeUpdate();
    ++updates;
    VtVantelGame::UpdateGame();
  }
  void RenderGame() override {
    ++renders;
    VtVantelGame::RenderGame();
  }
};

// A working folder with the game's data, all but the streamed tune: the game
// starts that tune in the music-only sound mode whatever the player does, and
// the capture is to hold the player's music alone.
class GameFolderWithoutStream {
 public:
  GameFolderWithoutStream() {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(BRAKKEL_SOURCE_DIR) / "data";
    fs::create_directories(folder / "data/sfx");
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
      if (entry.path().filename() != "sfx") fs::create_symlink(entry.path(), folder / ("data/" + entry.path().filename().string()));
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "sfx")) {
      if (entry.path().extension() != ".ogg") fs::create_symlink(entry.path(), folder / ("data/sfx/" + entry.path().filename().string()));
    }
    scope = std::make_unique<WorkingFolderScope>(folder.path);
  }

 private:
  TempFolder folder;
  std::unique_ptr<WorkingFolderScope> scope;
};

// The power spectrum of a stretch of samples, averaged over Hann-windowed
// blocks of 4096 samples overlapping by half; bins from 40 Hz to 5 Hz.
std::vector<double> AverageSpectrum(const std::vector<float>& samples, size_t from, size_t count) {
  constexpr int N = 4096;
  constexpr int FirstBin = 40 * N / Hertz, LastBin = 5000 * N / Hertz;
  std::vector<double> power(LastBin - FirstBin, 0.0);
  std::vector<std::complex<double>> block(N);
  int blocks = 0;
  for (size_t at = from; at + N <= from + count && at + N <= samples.size(); at += N / 2, ++blocks) {
    for (int i = 0; i < N; ++i) block[i] = samples[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / (N - 1)));
    // Iterative radix-2 FFT.
    for (int i = 1, j = 0; i < N; ++i) {
      int bit = N >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(block[i], block[j]);
    }
    for (int length = 2; length <= N; length <<= 1) {
      const std::complex<double> step = std::polar(1.0, -2 * M_PI / length);
      for (int i = 0; i < N; i += length) {
        std::complex<double> w = 1;
        for (int k = 0; k < length / 2; ++k, w *= step) {
          const std::complex<double> even = block[i + k], odd = block[i + k + length / 2] * w;
          block[i + k] = even + odd;
          block[i + k + length / 2] = even - odd;
        }
      }
    }
    for (int b = FirstBin; b < LastBin; ++b) power[b - FirstBin] += std::norm(block[b]);
  }
  for (double& p : power) p /= blocks > 0 ? blocks : 1;
  return power;
}

// How different two passes sound, 0 (the same) to 1: the share of their
// average spectral power that is not in common. A second at either end of a
// pass is left out: notes carried over from the pass before, the lead-in of
// voices about to come in, and the uncertain start of the first pass.
double PassDistance(const std::vector<float>& mix, size_t start, int passA, int passB) {
  constexpr int Margin = Hertz;
  const auto a = AverageSpectrum(mix, start + passA * PassSamples + Margin, PassSamples - 2 * Margin);
  const auto b = AverageSpectrum(mix, start + passB * PassSamples + Margin, PassSamples - 2 * Margin);
  double difference = 0, total = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference += std::fabs(a[i] - b[i]);
    total += a[i] + b[i];
  }
  return total > 0 ? difference / total : 0;
}

class GameMusicTest : public ::testing::TestWithParam<int> {
 protected:
  GameMusicTest() { musictest::UseWaveCapture(); }

  ~GameMusicTest() override {
    vt_headless_EndGame(host);
    windows.Terminate();
  }

  c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }

  // Steers the ball with the arrow keys, one decision per update.
  void Steer() {
    c_MyApp& app = App();
    if (app.screen != c_MyApp::ScreenPlay) return;
    // Mode 3 builds its tower from the clock; the test plays a tower the bot
    // is known to climb, so that the game lasts.
    if (app.gameMode == 3 && app.levelVariant != 0 && app.introTimer > 100) {
      app.levelVariant = 0;
      app.p_BuildLevel();
    }
    bot->p_Steer(app);
  }

  GameFolderWithoutStream folder;
  ScriptedGlfwWindows windows;
  ScriptedHost* host = nullptr;
  std::unique_ptr<c_BotAtKeyboard> bot;  // made with the host
};

TEST_P(GameMusicTest, AGameOfEachModePlaysChangingMusicFromTheTuneImages) {
  const int mode = GetParam();
  ASSERT_TRUE(windows.Init()) << "needs an X display";
  host = new ScriptedHost(&windows);
  bot = std::make_unique<c_BotAtKeyboard>(*host);
  vt_headless_InstallHost(host);
  vt_Brakkel_HasMusic = 1;
  vtMain();

  // The script: music only from the first poll, before the loader's jingle
  // could play; once the menu shows, a new game of the mode; then play for
  // three passes after the first row.
  double playStart = 0;
  double firstRowAt = 0;
  int firstSectionPasses = 0;
  int updatesAtStart = 0, rendersAtStart = 0;
  host->beforeUpdate = [this] { Steer(); };
  windows.script = [&] {
    c_MyApp& app = App();
    const double now = windows.Time();
    app.settings[vt_settings::SoundMode] = vt_settings::MusicOnly;
    if (playStart == 0) {
      if (app.loaderStep != 0 || app.screen != c_MyApp::ScreenMenu || app.panelWidth == 0) return;
      app.gameMode = mode;
      app.screen = c_MyApp::ScreenNewGame;
      playStart = now;
      updatesAtStart = host->updates;
      rendersAtStart = host->renders;
      return;
    }
    c_ZelkPlayer& music = *app.music;
    if (firstRowAt == 0 && music.playState == 2 && music.loadStep == 0 && music.row > 0) {
      firstRowAt = now;
      firstSectionPasses = music.passesLeft;
    }
    if (firstRowAt > 0 && now > firstRowAt + Passes * 5.12 + 0.3) windows.ended = true;
  };
  host->Run();

  c_MyApp& app = App();
  c_ZelkPlayer& music = *app.music;
  ASSERT_GT(firstRowAt, 0) << "the music never started";
  EXPECT_EQ(music.baseChannel, 32);
  EXPECT_EQ(music.instrumentCounts[1], 4);
  EXPECT_EQ(music.instrumentCounts[4], 4);
  EXPECT_EQ(music.tunePath.ToUtf8(), "tunes/" + std::string(vt_music_TuneNames[mode]) + ".png");
  EXPECT_EQ(music.tuneSeed, musictest::GameSeed);
  EXPECT_EQ(music.tempo, musictest::GameTempo);
  EXPECT_EQ(app.dead, 0) << "the bot lost the ball";
  EXPECT_GE(music.sectionIndex, 1);

  // The game keeps its pace while the tune loads and plays: its updates run
  // and renders follow them (several updates per render mean frames that
  // overran). The bounds allow for a machine busy with other work, so only a
  // gross stall fails here; the player's cost per frame is measured by the
  // benchmark.
  const double seconds = windows.Time() - playStart;
  const int updates = host->updates - updatesAtStart;
  const int renders = host->renders - rendersAtStart;
  std::printf("%.1f updates and %.1f renders per second with the music\n", updates / seconds, renders / seconds);
  EXPECT_GT(updates / seconds, 40);
  EXPECT_GT(renders, updates / 2);

  // A pause holds the rows back and cuts the voices; the end of the game
  // stops the tune.
  app.paused = 1;
  host->UpdateGame();
  EXPECT_NEAR(music.nextRowTime, vt_app_Millisecs() + 150, 2);
  for (int v = 0; v < 5; ++v) EXPECT_EQ(music.voiceSounding[v], 0) << v;
  app.paused = 0;
  app.dead = 1;
  for (int i = 0; i < 90 && music.playState == 2; ++i) host->UpdateGame();
  EXPECT_EQ(music.playState, 0);

  // Finish the capture: the device closes its file when it goes.
  delete vt_app__delegate->audio;
  vt_app__delegate->audio = nullptr;
  vt_audio_SetAudioDevice(nullptr);
  const CapturedMix mix = ReadCapture(ReadBytes(musictest::UseWaveCapture()));
  ASSERT_EQ(mix.hertz, Hertz);
  std::vector<float> mono(mix.left.size());
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (mix.left[i] + mix.right[i]);

  // The music starts with its first note; nothing else sounds.
  size_t start = 0;
  while (start < mono.size() && std::fabs(mono[start]) < 0.01f) ++start;
  ASSERT_GE(mono.size(), start + Passes * PassSamples) << "capture too short";

  // Audible: most stretches of one row carry sound.
  int audible = 0;
  for (int r = 0; r < Passes * 64; ++r) {
    double sum = 0;
    for (int i = 0; i < RowSamples; ++i) sum += mono[start + r * RowSamples + i] * mono[start + r * RowSamples + i];
    if (std::sqrt(sum / RowSamples) > 0.003) ++audible;
  }
  std::printf("audible rows %d of %d\n", audible, Passes * 64);

  // Changing: the first section is two passes of the same notes; the third
  // pass, in a new section with other patterns, voices and key, sounds
  // clearly different.
  ASSERT_EQ(firstSectionPasses, 2);
  const double same = PassDistance(mono, start, 0, 1);
  const double changed = PassDistance(mono, start, 0, 2);
  std::printf("pass distances: 0-1 %.3f, 0-2 %.3f\n", same, changed);
  EXPECT_GT(audible, Passes * 64 * 3 / 4);
  EXPECT_GT(changed, 4 * same);
}

INSTANTIATE_TEST_SUITE_P(Modes, GameMusicTest, ::testing::Values(1, 2, 3));

}  // namespace
