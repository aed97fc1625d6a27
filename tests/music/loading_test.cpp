// Loading a tune inside real renders: a hidden OpenGL window under the X
// server, the patterns decoded by drawing each frame and reading it back,
// compared with the cell rule applied to the image file's own bytes.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <regex>

#include "tests/graphics/gl_support.h"
#include "graphics/image.h"
#include "tests/music/music_fixture.h"

namespace {

// tuneData and lastPattern as the cell rule gives them for an RGBA image:
// cell = (blue x alpha / 255) / 8, patterns 0 to 62.
struct Expected {
  std::vector<int> cells = std::vector<int>(64 * 4096 + 1);
  int lastPattern[8] = {};
};

Expected ExpectedFromRgba(const unsigned char* rgba, int width) {
  Expected e;
  for (int k = 0; k < 63; ++k) {
    for (int t = 0; t < 8; ++t)
      for (int y = 0; y < 64; ++y)
        for (int c = 0; c < 8; ++c) {
          const unsigned char* p = rgba + (((k / 8) * 64 + y) * width + (k % 8) * 64 + t * 8 + c) * 4;
          const int value = (p[2] * p[3] / 255) / 8;
          e.cells[k * 4096 + t * 512 + y * 8 + c] = value;
          if (value) e.lastPattern[t] = k;
        }
  }
  return e;
}

Expected ExpectedFromFile(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
  EXPECT_TRUE(rgba) << path;
  if (!rgba) return {};
  Expected e = ExpectedFromRgba(rgba, width);
  stbi_image_free(rgba);
  return e;
}

class LoadingTest : public musictest::PlayerTest {
 protected:
  // The tune image's texture goes while its context is still current.
  ~LoadingTest() override { player.reset(); }

  void ExpectDecoded(const Expected& e) {
    for (int k = 0; k < 63; ++k)
      for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(player->tuneData[k * 4096 + i], e.cells[k * 4096 + i]) << "pattern " << k << " cell " << i;
    for (int t = 0; t < 8; ++t) EXPECT_EQ(player->lastPattern[t], e.lastPattern[t]) << "track " << t;
  }

  gfxtest::GlWindow window;
};

TEST_F(LoadingTest, GameTunesLoadInTwentyFourRendersAndDecodeByTheCellRule) {
  ASSERT_TRUE(window.Open()) << "needs an X display";
  const std::regex instrument(R"(vantel://data/inst/(d[1-4]-[1-8]|lead[1-3]|accompany[1-3]|bass[1-4])\.wav)");
  for (const char* tune : {"Retro/Dunrake", "Pelmora/Tune_12", "Retro/Tolvesque"}) {
    SCOPED_TRACE(tune);
    audio->loads.clear();
    player->p_Zelk_StartTune(String(tune), musictest::GameSeed, musictest::GameTempo);
    ASSERT_EQ(player->loadStep, 1);
    for (int v = 0; v < 5; ++v) EXPECT_EQ(player->voicePattern[v], 0);
    EXPECT_EQ(RenderUntilLoaded(), 24);
    EXPECT_TRUE(decodesInFrameBuffer);
    EXPECT_EQ(player->nextRowTime, host.now + 100);
    ExpectDecoded(ExpectedFromFile(std::string(BRAKKEL_SOURCE_DIR) + "/data/tunes/" + tune + ".png"));
    // Two kits of eight, a lead, an accompaniment and a bass, all of them
    // within the game's instrument counts.
    EXPECT_EQ(audio->loads.size(), 19u);
    for (const std::string& file : audio->loads) EXPECT_TRUE(std::regex_match(file, instrument)) << file;
  }
  // The render leaves the screen black, whatever it decoded.
  EXPECT_EQ(gfxtest::PixelAt(10, 10), (gfxtest::Rgb{0, 0, 0}));

  // The same tune again, with another seed: nothing is loaded, the patterns
  // are drawn from the decoded range.
  c_Sound* lead = player->melodicSounds[2];
  audio->loads.clear();
  player->p_Zelk_StartTune(String("Retro/Tolvesque"), 4242, musictest::GameTempo);
  EXPECT_EQ(player->loadStep, 0);
  Render();
  EXPECT_TRUE(audio->loads.empty());
  EXPECT_EQ(player->melodicSounds[2], lead);
  for (int v = 0; v < 5; ++v) {
    EXPECT_GE(player->voicePattern[v], 0);
    EXPECT_LE(player->voicePattern[v], player->lastPattern[v]);
  }
}

TEST_F(LoadingTest, PatternCellsAreTheBlueByteOfThePremultipliedPixel) {
  ASSERT_TRUE(window.Open()) << "needs an X display";
  constexpr int Size = 512;
  std::vector<unsigned char> rgba(Size * Size * 4, 0);
  auto set = [&](int k, int t, int y, int c, std::vector<int> colour) {
    unsigned char* p = &rgba[(((k / 8) * 64 + y) * Size + (k % 8) * 64 + t * 8 + c) * 4];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(colour[i]);
  };
  set(1, 0, 0, 0, {0, 0, 200, 255});    // 25
  set(1, 0, 0, 1, {0, 0, 7, 255});      // 0
  set(1, 0, 0, 2, {0, 0, 255, 128});    // 16
  set(1, 0, 0, 3, {255, 255, 0, 255});  // red and green do not count
  set(5, 2, 9, 6, {0, 0, 200, 255});    // a column never played still counts
  set(62, 7, 63, 7, {0, 0, 8, 255});    // the last decoded pattern
  set(63, 0, 0, 0, {0, 0, 255, 255});   // frame 63 is never read
  // Pattern 3 is noise over every alpha, to compare blending with the rule.
  uint32_t state = 12345;
  for (int t = 0; t < 8; ++t)
    for (int y = 0; y < 64; ++y)
      for (int c = 0; c < 8; ++c) {
        state = state * 1664525u + 1013904223u;
        set(3, t, y, c, {static_cast<int>(state >> 24), static_cast<int>(state >> 16) & 255,
                         static_cast<int>(state >> 8) & 255, static_cast<int>(state >> 4) & 255});
      }
  folder.WriteTune("cells", Size, Size, rgba);

  player->p_Zelk_StartTune(String("Test/cells"), 1, musictest::GameTempo);
  EXPECT_EQ(RenderUntilLoaded(), 24);
  ASSERT_TRUE(decodesInFrameBuffer);
  const Expected expected = ExpectedFromRgba(rgba.data(), Size);
  ExpectDecoded(expected);
  EXPECT_EQ(player->tuneData[1 * 4096 + 0], 25);
  EXPECT_EQ(player->tuneData[1 * 4096 + 1], 0);
  EXPECT_EQ(player->tuneData[1 * 4096 + 2], 16);
  EXPECT_EQ(player->tuneData[1 * 4096 + 3], 0);
  const int lastPattern[8] = {3, 3, 5, 3, 3, 3, 3, 62};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(player->lastPattern[t], lastPattern[t]) << t;
  EXPECT_EQ(player->tuneData[63 * 4096], 0);

  // Decoding from the image's own pixels gives the same cells.
  Array<int> direct(64 * 4096 + 1);
  Array<int> directLast(8);
  for (int k = 0; k < 63; ++k) vt_zelk_DecodeFrameDirect(player->tuneImage, k, direct, directLast);
  for (int i = 0; i < 63 * 4096; ++i) ASSERT_EQ(direct[i], player->tuneData[i]) << i;
  for (int t = 0; t < 8; ++t) EXPECT_EQ(directLast[t], lastPattern[t]);
}

TEST_F(LoadingTest, MissingTuneImageIsSilentKeepsOldCellsAndStillWalksAllSteps) {
  ASSERT_TRUE(window.Open()) << "needs an X display";
  player->p_Zelk_StartTune(String("Test/missing"), musictest::GameSeed, musictest::GameTempo);
  EXPECT_EQ(RenderUntilLoaded(), 24);
  EXPECT_EQ(player->tuneImage, nullptr);
  EXPECT_EQ(audio->loads.size(), 19u);  // the instruments load all the same
  audio->commands.clear();
  PlayRows(3 * 64);
  EXPECT_TRUE(audio->Of('P', musictest::ChannelOf(0)).empty());
  for (const musictest::Command& c : audio->commands) EXPECT_NE(c.op, 'P') << c;

  player->p_Zelk_StartTune(String("Retro/Dunrake"), musictest::GameSeed, musictest::GameTempo);
  RenderUntilLoaded();
  const Array<int> loaded = player->tuneData;
  player->p_Zelk_StartTune(String("Test/missing"), musictest::GameSeed, musictest::GameTempo);
  EXPECT_EQ(RenderUntilLoaded(), 24);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(player->lastPattern[t], 0);
  for (int i = 0; i < loaded.Length(); ++i) ASSERT_EQ(player->tuneData[i], loaded[i]) << i;
}

// Without an OpenGL context (a headless game) the render hook still loads
// the tune in 24 renders, decoding from the image's own pixels.
class HeadlessLoadingTest : public musictest::PlayerTest {};

TEST_F(HeadlessLoadingTest, RendersWithoutOpenGLDecodeFromTheImagePixels) {
  player->p_Zelk_StartTune(String("Retro/Dunrake"), musictest::GameSeed, musictest::GameTempo);
  EXPECT_EQ(RenderUntilLoaded(), 24);
  EXPECT_FALSE(decodesInFrameBuffer);
  const Expected e = ExpectedFromFile(std::string(BRAKKEL_SOURCE_DIR) + "/data/tunes/Retro/Dunrake.png");
  for (int i = 0; i < 63 * 4096; ++i) ASSERT_EQ(player->tuneData[i], e.cells[i]) << i;
}

}  // namespace
