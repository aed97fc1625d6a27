// Asset loading and sound: the staged loader and the files it picks for the
// window size, the restart on a resize, sound effects on rotating channels
// and the sound modes, run headless with OpenAL Soft's null backend.

#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "tests/audio/sound_files.h"
#include "game/sim/headless_game.h"
#include "game/core/asset_table.h"
#include "graphics/image.h"
#include "tests/game/game_test_support.h"

namespace {

class LoaderTest : public ::testing::Test {
 protected:
  LoaderTest() { gametest::UseNullAudioBackend(); }

  static bool Loaded(c_HeadlessGame& game, const std::string& file) {
    const auto& paths = game.Graphics().loadedPaths;
    return std::find(paths.begin(), paths.end(), "vantel://data/" + file) != paths.end();
  }

  // A short 16-bit mono WAV file in the working folder; its absolute path.
  std::string WriteWav() const {
    std::string pcm;
    for (uint32_t i = 0; i < 2205; ++i) pcm += Le16(static_cast<uint16_t>((i % 50) * 400));
    folder.Write("blip.wav", PcmWav(1, 22050, 16, pcm));
    return (folder.Path() / "blip.wav").string();
  }

  gametest::TempWorkingFolder folder;
};

TEST_F(LoaderTest, LoadingTakesTwentyOneUpdates) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  EXPECT_EQ(app.loaderStep, 1);
  EXPECT_EQ(app.screen, c_MyApp::ScreenMenu);
  int updates = 0;
  while (app.loaderStep > 0 && updates < 100) {
    game.Update();
    ++updates;
    EXPECT_EQ(app.clsRed, 40) << "the loading screen is drawn by every loader update";
  }
  EXPECT_EQ(updates, 21);
  // The context's default font, logo and font at creation, then every slot.
  EXPECT_EQ(game.Graphics().loadedPaths.size(), 1u + 2u + 11u);
  EXPECT_EQ(app.fontSlot, vt_assets::FontSlot);
  const auto info = [&app](int slot) {
    using namespace vt_image_info;
    return std::vector<int>{app.imageInfo[Index(slot, FrameWidth)], app.imageInfo[Index(slot, FrameHeight)],
                            app.imageInfo[Index(slot, FrameCount)]};
  };
  EXPECT_EQ(info(90), (std::vector<int>{7, 10, 128}));
  EXPECT_EQ(info(1), (std::vector<int>{64, 64, 64}));  // "-hd" frames at 640 x 480
  EXPECT_EQ(app.logoSoundPlayed, 1);
  // The badge sheet, never drawn, is read but keeps nothing; every other
  // image keeps its pixels (this device has no window to upload them to).
  for (const VtAssetImageSlot& image : vt_assets::ImageSlots) {
    ASSERT_NE(app.images[image.slot], nullptr) << image.name;
    EXPECT_EQ(app.images[image.slot]->surface->HoldsPixels(), image.slot != vt_assets::BadgesSlot) << image.name;
  }
}

TEST_F(LoaderTest, TheWindowSizeChoosesTheImageFiles) {
  struct Case {
    int width, height;
    int hdFactor;
    const char* icons;
  } cases[] = {
      // Either side above 630 selects "-hd", above 1230 "-hd2": so the
      // 640 x 480 start window already loads "-hd".
      {630, 630, 1, "common/icons.png"},
      {640, 480, 2, "common/icons-hd.png"},
      {631, 100, 2, "common/icons-hd.png"},
      {1024, 600, 2, "common/icons-hd.png"},
      {1230, 1230, 2, "common/icons-hd.png"},
      {1280, 720, 4, "common/icons-hd2.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    c_HeadlessGame game(c.width, c.height);
    game.Update();  // loader step 1 loads the icons
    c_MyApp& app = game.App();
    EXPECT_EQ(app.hdFactor, c.hdFactor);
    EXPECT_FLOAT_EQ(app.imageDrawScale, 1.0f / c.hdFactor);
    EXPECT_TRUE(Loaded(game, c.icons));
    // Frame sizes are recorded in the loaded files' pixels; the font's are not.
    EXPECT_EQ(app.imageInfo[vt_image_info::Index(97, vt_image_info::FrameWidth)], 32 * c.hdFactor);
    EXPECT_EQ(app.imageInfo[vt_image_info::Index(90, vt_image_info::FrameWidth)], 7);
  }
}

TEST_F(LoaderTest, AResizeDuringPlayReloadsAndReturnsToPlay) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  game.Render();
  game.FinishLoading();
  app.screen = c_MyApp::ScreenNewGame;
  game.Frames(3);
  ASSERT_EQ(app.screen, c_MyApp::ScreenPlay);
  const int voice = app.sfxVoice;

  game.Resize(1024, 600);
  game.Render();
  int loadingUpdates = 0;
  while (app.loaderStep > 0 && loadingUpdates < 100) {
    game.Update();
    game.Render();
    ++loadingUpdates;
    EXPECT_EQ(app.clsRed, 40);
  }
  EXPECT_EQ(loadingUpdates, 21);
  EXPECT_EQ(app.screen, c_MyApp::ScreenPlay);
  EXPECT_EQ(app.sfxVoice, voice) << "the jingle is not played again";
  EXPECT_TRUE(Loaded(game, "gfx-hd.png"));
  game.Update();
  EXPECT_EQ(app.clsRed, 0) << "play draws again";
}

TEST_F(LoaderTest, SoundEffectsRotateOverTwentyFourChannels) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  delete app.sounds[vt_assets::BounceSound];
  app.sounds[vt_assets::BounceSound] = vt_audio_LoadSound(String(WriteWav()));
  ASSERT_NE(app.sounds[vt_assets::BounceSound], nullptr);
  gxtkAudio& audio = *vt_audio_device;

  std::vector<int> channels;
  for (int i = 0; i < 25; ++i) {
    app.p_PlaySFX(vt_assets::BounceSound, 0.9f, 0.5f, 0);
    channels.push_back(app.sfxChannels[app.sfxVoice]);
    const gxtkChannel& channel = *audio.Channel(channels.back());
    EXPECT_EQ(channel.sample, app.sounds[vt_assets::BounceSound]->sample);
    EXPECT_EQ(channel.state, vt_audio::ChannelPlaying);
    EXPECT_EQ(channel.playFlags, 0);
  }
  std::vector<int> expected;
  for (int i = 1; i <= 25; ++i) expected.push_back(i % 24);
  EXPECT_EQ(channels, expected);

  // Rate and volume reach the channel's OpenAL source.
  ALfloat pitch = 0, gain = 0;
  alGetSourcef(audio.Channel(1)->source, AL_PITCH, &pitch);
  alGetSourcef(audio.Channel(1)->source, AL_GAIN, &gain);
  EXPECT_FLOAT_EQ(pitch, 0.9f);
  EXPECT_FLOAT_EQ(gain, 0.5f);

  // An empty slot stops the voice's channel and plays nothing.
  app.p_PlaySFX(4, 1, 1, 0);
  EXPECT_EQ(audio.Channel(2)->state, vt_audio::ChannelStopped);
}

TEST_F(LoaderTest, TheSoundModeGatesEffectsAndTune) {
  c_HeadlessGame game;
  c_MyApp& app = game.App();
  struct Case {
    int mode;
    bool effects, tune;
  } cases[] = {{0, false, false}, {1, true, true}, {2, true, false}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    app.settings[vt_settings::SoundMode] = c.mode;
    const int voice = app.sfxVoice;
    app.p_PlaySFX(vt_assets::ConfirmSound, 1, 1, 0);
    EXPECT_EQ(app.sfxVoice != voice, c.effects);
    app.p_PlayTune("Zirevuvi", 1);
    EXPECT_EQ(app.musicStreamPlaying, c.tune ? 1 : 0);
    app.p_StopTune();
    EXPECT_EQ(app.musicStreamPlaying, 0);
  }
  // With the procedural player switched on, it makes the music instead.
  app.settings[vt_settings::SoundMode] = vt_settings::EffectsAndMusic;
  vt_Brakkel_HasMusic = 1;
  app.p_PlayTune("Zirevuvi", 1);
  vt_Brakkel_HasMusic = 0;
  EXPECT_EQ(app.musicStreamPlaying, 0);
  EXPECT_NE(vt_audio_device->MusicState(), vt_audio::ChannelPlaying);

  // While play is paused the frame cycle pauses the tune, and resumes it after.
  ASSERT_EQ(vt_audio_PlayMusic(String(WriteWav()), 1), 0);
  app.musicStreamPlaying = 1;
  app.paused = 1;
  game.Update();
  EXPECT_EQ(vt_audio_device->MusicState(), vt_audio::ChannelPaused);
  app.paused = 0;
  game.Update();
  EXPECT_EQ(vt_audio_device->MusicState(), vt_audio::ChannelPlaying);
}

}  // namespace
