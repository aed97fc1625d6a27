// What the player hears: the device's mix, captured by OpenAL Soft's wave
// writer and measured.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/device_opening.h"
#include "tests/audio/audio_fixture.h"
#include "tests/audio/sound_files.h"

namespace {

class AudioCapture : public AudioTest {
 protected:
  struct Heard {
    ToneMeasure left, right;
  };

  // Plays a 441 Hz tone for 0.4 s on channel 0, set up by setUp before it
  // starts, and measures the captured mix. The device is closed to finish
  // the capture, so this is done once per test.
  Heard PlayTone(const std::function<void(gxtkAudio&)>& setUp) {
    gxtkSample* tone = audio->LoadSample(File("tone.wav", PcmWav(1, 44100, 16, SineTone16(44100, 441, 1.0))));
    if (!tone) return {};
    setUp(*audio);
    audio->PlaySample(tone, 0, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    audio.reset();
    const CapturedMix mix = ReadCapture(ReadBytes(config.capturePath));
    return {MeasureTone(mix.left, mix.hertz), MeasureTone(mix.right, mix.hertz)};
  }
};

TEST_F(AudioCapture, ToneSoundsAtItsPitchAndAheadOfTheListener) {
  const Heard heard = PlayTone([](gxtkAudio&) {});
  EXPECT_NEAR(heard.left.frequency, 441, 441 * 0.02);
  EXPECT_NEAR(heard.right.frequency, 441, 441 * 0.02);
  EXPECT_GT(heard.left.rms, 0.05);
  EXPECT_NEAR(heard.left.rms, heard.right.rms, heard.right.rms * 0.05);
}

// Rate, volume and pan set before the sound starts are kept by PlaySample.
TEST_F(AudioCapture, RateTwoDoublesThePitchAndVolumeScalesTheLoudness) {
  const Heard full = PlayTone([](gxtkAudio&) {});
  audio = std::make_unique<gxtkAudio>(&host);
  const Heard changed = PlayTone([](gxtkAudio& device) {
    device.SetRate(0, 2);
    device.SetVolume(0, 0.2f);
  });
  EXPECT_NEAR(changed.left.frequency, 882, 882 * 0.02);
  EXPECT_NEAR(changed.left.rms / full.left.rms, 0.2, 0.02);
}

// The program begins opening the device on a worker thread as it starts.
TEST_F(AudioCapture, ADeviceOpenedAheadOnAWorkerThreadPlaysTheSame) {
  audio.reset();
  vt_audio_BeginOpeningDevice();
  audio = std::make_unique<gxtkAudio>(&host);
  EXPECT_EQ(alcGetCurrentContext(), audio->AlcContext());
  const Heard heard = PlayTone([](gxtkAudio&) {});
  EXPECT_NEAR(heard.left.frequency, 441, 441 * 0.02);
  EXPECT_GT(heard.left.rms, 0.05);
}

TEST_F(AudioCapture, AQuarterTurnPanIsFullyRight) {
  const Heard heard = PlayTone([](gxtkAudio& device) { device.SetPan(0, static_cast<float>(M_PI / 2)); });
  EXPECT_GT(heard.right.rms, 0.05);
  EXPECT_LT(heard.left.rms, heard.right.rms * 0.1);
}

}  // namespace
