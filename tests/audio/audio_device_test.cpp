#include <gtest/gtest.h>

#include <cmath>

#include "audio/sound.h"
#include "tests/audio/audio_fixture.h"
#include "tests/audio/sound_files.h"

namespace {

class AudioChannels : public AudioTest {
 protected:
  // A second of tone, and a blip of 20 ms.
  String longTone = File("long.wav", PcmWav(1, 22050, 16, SineTone16(22050, 440, 1.0)));
  String blip = File("blip.wav", PcmWav(1, 22050, 16, SineTone16(22050, 440, 0.02)));
};

TEST_F(AudioChannels, StatesFollowPlayPauseResumeAndTheEndOfTheSound) {
  vt_audio_SetAudioDevice(audio.get());
  c_Sound* tone = vt_audio_LoadSound(longTone);
  c_Sound* shortSound = vt_audio_LoadSound(blip);
  ASSERT_TRUE(tone && shortSound);

  vt_audio_PlaySound(tone, 0, 0);
  EXPECT_EQ(audio->ChannelState(0), vt_audio::ChannelPlaying);
  EXPECT_EQ(SourceState(0), AL_PLAYING);
  audio->PauseChannel(0);
  EXPECT_EQ(audio->ChannelState(0), vt_audio::ChannelPaused);
  EXPECT_EQ(SourceState(0), AL_PAUSED);
  audio->ResumeChannel(0);
  EXPECT_EQ(audio->ChannelState(0), vt_audio::ChannelPlaying);
  EXPECT_EQ(SourceState(0), AL_PLAYING);
  vt_audio_StopChannel(0);
  EXPECT_EQ(audio->ChannelState(0), vt_audio::ChannelStopped);
  EXPECT_EQ(SourceState(0), AL_STOPPED);

  // A sound that has ended reads as stopped; pausing it pauses nothing and
  // resuming it then does nothing.
  vt_audio_PlaySound(shortSound, 1, 0);
  EXPECT_TRUE(WaitFor([&] { return SourceState(1) == AL_STOPPED; }));
  audio->PauseChannel(1);
  EXPECT_EQ(audio->Channel(1)->state, vt_audio::ChannelStopped);
  audio->ResumeChannel(1);
  EXPECT_EQ(audio->ChannelState(1), vt_audio::ChannelStopped);
  EXPECT_EQ(SourceState(1), AL_STOPPED);

  // Any non-zero flags loop.
  vt_audio_PlaySound(shortSound, 2, 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(audio->ChannelState(2), vt_audio::ChannelPlaying);
  EXPECT_EQ(SourceState(2), AL_PLAYING);

  vt_audio_PlaySound(nullptr, 3, 0);  // no sound: nothing happens
  EXPECT_EQ(audio->ChannelState(3), vt_audio::ChannelStopped);
  delete tone;
  delete shortSound;
  vt_audio_SetAudioDevice(nullptr);
}

TEST_F(AudioChannels, SuspendAndResumeRestartOnlyWhatWasPlaying) {
  gxtkSample* tone = audio->LoadSample(longTone);
  ASSERT_TRUE(tone);
  audio->PlaySample(tone, 4, 1);  // playing
  audio->PlaySample(tone, 5, 1);
  audio->PauseChannel(5);  // paused by the game

  audio->Suspend();
  EXPECT_EQ(SourceState(4), AL_PAUSED);
  EXPECT_EQ(audio->ChannelState(4), vt_audio::ChannelPlaying);
  EXPECT_EQ(SourceState(5), AL_PAUSED);
  audio->Resume();
  EXPECT_EQ(SourceState(4), AL_PLAYING);
  EXPECT_EQ(SourceState(5), AL_PAUSED);
  EXPECT_EQ(audio->ChannelState(5), vt_audio::ChannelPaused);
}

TEST_F(AudioChannels, DiscardedBuffersAreDeletedOnlyOnceNoSourceHoldsThem) {
  gxtkSample* first = audio->LoadSample(longTone);
  gxtkSample* second = audio->LoadSample(longTone);
  ASSERT_TRUE(first && second);
  first->Retain();
  const ALuint firstBuffer = first->buffer;

  // Stopped by StopChannel, the buffer stays attached to the source.
  audio->PlaySample(first, 6, 0);
  audio->StopChannel(6);
  first->Discard();
  EXPECT_EQ(first->buffer, 0u);
  EXPECT_EQ(audio->Discarded(), std::vector<ALuint>{firstBuffer});
  audio->FlushDiscarded();
  EXPECT_TRUE(alIsBuffer(firstBuffer));
  audio->PlaySample(second, 6, 0);  // flushes while still attached, then attaches another buffer
  EXPECT_EQ(audio->Discarded(), std::vector<ALuint>{firstBuffer});
  EXPECT_TRUE(alIsBuffer(firstBuffer));
  audio->FlushDiscarded();
  EXPECT_TRUE(audio->Discarded().empty());
  EXPECT_FALSE(alIsBuffer(firstBuffer));
  first->Release();

  // A sound that finished by itself lets go of its buffer at the first flush.
  c_Sound* blipSound = (new c_Sound())->m_new(audio->LoadSample(blip));
  const ALuint blipBuffer = blipSound->sample->buffer;
  audio->PlaySample(blipSound->sample, 7, 0);
  delete blipSound;  // the channel still holds the sample
  EXPECT_TRUE(audio->Discarded().empty());
  ASSERT_TRUE(WaitFor([&] { return SourceState(7) == AL_STOPPED; }));
  audio->PlaySample(second, 7, 0);  // lets go of the blip: its buffer is discarded
  EXPECT_EQ(audio->Discarded(), std::vector<ALuint>{blipBuffer});
  audio->StopChannel(7);
  audio->FlushDiscarded();
  EXPECT_TRUE(alIsBuffer(blipBuffer) == AL_FALSE);
  EXPECT_TRUE(audio->Discarded().empty());
}

TEST_F(AudioChannels, MissingMusicStopsTheMusicAndReturnsMinusOne) {
  vt_audio_SetAudioDevice(audio.get());
  EXPECT_EQ(vt_audio_PlayMusic(longTone, 1), 0);
  EXPECT_EQ(audio->MusicState(), vt_audio::ChannelPlaying);
  EXPECT_EQ(vt_audio_PlayMusic(Path("missing.ogg"), 1), -1);
  EXPECT_EQ(audio->MusicState(), vt_audio::ChannelStopped);
  EXPECT_EQ(SourceState(gxtkAudio::MusicChannel), AL_STOPPED);
  EXPECT_EQ(vt_audio_LoadSound(Path("missing.wav")), nullptr);
  vt_audio_SetAudioDevice(nullptr);
}

TEST_F(AudioChannels, PanIsADirectionAroundTheListener) {
  const float quarterTurn = static_cast<float>(M_PI / 2);
  const struct {
    float pan;
    float x, z;
  } cases[] = {{0, 0, -1}, {quarterTurn, 1, 0}, {-quarterTurn, -1, 0}};
  for (const auto& c : cases) {
    audio->SetPan(8, c.pan);
    ALfloat x, y, z;
    alGetSource3f(audio->Channel(8)->source, AL_POSITION, &x, &y, &z);
    EXPECT_NEAR(x, c.x, 1e-6) << c.pan;
    EXPECT_NEAR(y, 0, 1e-6) << c.pan;
    EXPECT_NEAR(z, c.z, 1e-6) << c.pan;
  }
}

// Starting the same tune again decodes and uploads nothing; another file, or
// the same file changed, is decoded afresh.
TEST_F(AudioChannels, TheSameMusicFileIsDecodedOnce) {
  vt_audio_SetAudioDevice(audio.get());
  const String tune = File("tune.ogg", EncodeOgg(2, 22050, 22050));
  const String other = File("other.ogg", EncodeOgg(1, 22050, 11025));

  EXPECT_EQ(vt_audio_PrepareMusic(tune), 0);  // ahead of time, while the loader runs
  const int afterPrepare = audio->DecodeCount();
  EXPECT_EQ(audio->Channel(gxtkAudio::MusicChannel)->sample, nullptr);  // prepared, not started
  EXPECT_EQ(vt_audio_PlayMusic(tune, 1), 0);
  EXPECT_EQ(vt_audio_PlayMusic(tune, 1), 0);
  EXPECT_EQ(audio->DecodeCount(), afterPrepare);
  EXPECT_EQ(audio->MusicState(), vt_audio::ChannelPlaying);
  EXPECT_EQ(SourceState(gxtkAudio::MusicChannel), AL_PLAYING);

  EXPECT_EQ(vt_audio_PlayMusic(other, 1), 0);
  EXPECT_EQ(audio->DecodeCount(), afterPrepare + 1);
  EXPECT_EQ(vt_audio_PlayMusic(tune, 0), 0);
  EXPECT_EQ(audio->DecodeCount(), afterPrepare + 2);

  WriteBytes(tune.ToUtf8(), EncodeOgg(2, 22050, 11025));  // replaced by a different tune
  EXPECT_EQ(vt_audio_PlayMusic(tune, 1), 0);
  EXPECT_EQ(audio->DecodeCount(), afterPrepare + 3);
  ALint size = 0;
  alGetBufferi(audio->Channel(gxtkAudio::MusicChannel)->sample->buffer, AL_SIZE, &size);
  EXPECT_EQ(size, 11025 * 2 * 2);

  std::filesystem::remove(tune.ToUtf8());
  EXPECT_EQ(vt_audio_PlayMusic(tune, 1), -1);
  EXPECT_EQ(vt_audio_PrepareMusic(tune), -1);
  EXPECT_EQ(audio->MusicState(), vt_audio::ChannelStopped);
  vt_audio_SetAudioDevice(nullptr);
}

}  // namespace
