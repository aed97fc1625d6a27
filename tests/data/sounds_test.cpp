// The sounds as heard: lengths and levels of the effects, seamless and
// tuned instrument loops, and a play tune that loops without a gap or a
// click. All decoded with the game's own readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/data/data_reading.h"
#include "game/core/asset_table.h"

namespace {

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

float Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? static_cast<float>(std::sqrt(sum / (to - from))) : 0.0f;
}

float LargestStep(const std::vector<float>& s, size_t from, size_t to) {
  float step = 0;
  for (size_t i = from; i + 1 < to; ++i) step = std::max(step, std::fabs(s[i + 1] - s[i]));
  return step;
}

// Strength of one frequency in the signal (Goertzel).
double Power(const std::vector<float>& s, double hz, int rate) {
  double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
  for (float v : s) {
    double s0 = v + c * s1 - s2;
    s2 = s1, s1 = s0;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

void ExpectAudibleUnclipped(const std::vector<float>& s) {
  float peak = Peak(s);
  EXPECT_GT(peak, 0.4f);   // not silent nor too quiet beside the rest
  EXPECT_LT(peak, 0.98f);  // headroom: never clipped
  EXPECT_GT(Rms(s, 0, s.size()), 0.02f);
}

// A one-shot sound starts and stops at silence, so it never clicks.
void ExpectNoClickAtTheEnds(const std::vector<float>& s) {
  EXPECT_LT(std::fabs(s.front()), 0.05f);
  EXPECT_LT(std::fabs(s.back()), 0.01f);
}

constexpr float MaxDcOffset = 0.01f;
constexpr float FadeSeconds = 0.002f;
constexpr float Silence = 1.5f / 32768;  // a 16-bit sample of 0 or 1

float Dc(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += v;
  return s.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(s.size()));
}

// Within its first and last 2 ms a one-shot sound stays under a straight
// ramp from silence to full scale: it fades in and out over at least that
// long and never starts or stops on a step.
void ExpectFadesOfAtLeast2Ms(const std::vector<float>& s, int hertz) {
  const size_t fade = static_cast<size_t>(std::ceil(FadeSeconds * static_cast<float>(hertz)));
  ASSERT_GT(s.size(), 2 * fade);
  for (size_t i = 0; i < fade; ++i) {
    const float ramp = static_cast<float>(i) / static_cast<float>(fade) + Silence;
    EXPECT_LE(std::fabs(s[i]), ramp) << "sample " << i << " of the fade-in";
    EXPECT_LE(std::fabs(s[s.size() - 1 - i]), ramp) << "sample " << i << " from the end";
  }
}

// Every generated sound is centred on zero (a lasting offset thumps when a
// sound starts and stops). The effects and the drum hits start and end at
// silence through fades; an instrument loop starts at silence and ends where
// its loop needs; the play tune begins without a step of its own.
TEST(Sounds, EveryGeneratedSoundIsCentredAndFadesInAndOut) {
  struct Sound {
    std::string file;
    bool oneShot;
  };
  std::vector<Sound> sounds;
  for (const VtAssetSoundSlot& slot : vt_assets::SoundSlots) sounds.push_back({vt_assets_SoundFile(slot.slot), true});
  for (int kit = 1; kit <= vt_music_DrumKitCount; ++kit) {
    for (int sample = 1; sample <= vt_music_DrumKitSamples; ++sample) {
      sounds.push_back({vt_music_DrumSampleFile(kit, sample), true});
    }
  }
  for (int n = 1; n <= vt_music_LeadCount; ++n) sounds.push_back({vt_music_LeadFile(n), false});
  for (int n = 1; n <= vt_music_AccompanyCount; ++n) sounds.push_back({vt_music_AccompanyFile(n), false});
  for (int n = 1; n <= vt_music_BassCount; ++n) sounds.push_back({vt_music_BassFile(n), false});
  for (const Sound& sound : sounds) {
    SCOPED_TRACE(sound.file);
    DecodedSound decoded = ReadSound(sound.file);
    ASSERT_TRUE(decoded.ok);
    const std::vector<float> s = decoded.Mono();
    EXPECT_LE(std::fabs(Dc(s)), MaxDcOffset);
    EXPECT_LE(std::fabs(s.front()), Silence);
    if (sound.oneShot) {
      EXPECT_LE(std::fabs(s.back()), Silence);
      ExpectFadesOfAtLeast2Ms(s, decoded.hertz);
    }
  }
  DecodedSound tune = ReadSound(vt_assets_StreamedTuneFile());
  ASSERT_TRUE(tune.ok);
  for (int channel = 0; channel < tune.channels; ++channel) {
    std::vector<float> s(tune.frames);
    for (int i = 0; i < tune.frames; ++i) s[i] = tune.samples[static_cast<size_t>(i) * tune.channels + channel] / 32768.0f;
    EXPECT_LE(std::fabs(Dc(s)), MaxDcOffset) << "tune channel " << channel;
    // Started from silence, its first step is like the steps the tune makes
    // itself as it begins.
    EXPECT_LE(std::fabs(s.front()), LargestStep(s, 0, 64)) << "tune channel " << channel;
  }
}

TEST(Sounds, EffectsHaveTheirLengthsAndLevels) {
  struct Expected {
    int slot;
    float minSeconds, maxSeconds;
  };
  const Expected effects[] = {
      {1, 0.03f, 0.5f},  {3, 0.08f, 0.4f},   // the bounce is short, replayed up to twice as fast
      {5, 0.3f, 1.5f},   {6, 0.3f, 1.5f},  {10, 0.2f, 1.0f}, {12, 0.1f, 0.8f},
      {95, 0.7f, 1.5f},  {96, 0.7f, 1.5f},   // the maker's jingles last about a second
      {98, 0.05f, 0.5f}, {99, 0.02f, 0.3f},
  };
  for (const Expected& e : effects) {
    SCOPED_TRACE(e.slot);
    DecodedSound sound = ReadSound(vt_assets_SoundFile(e.slot));
    ASSERT_TRUE(sound.ok);
    float seconds = static_cast<float>(sound.frames) / sound.hertz;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    ExpectAudibleUnclipped(sound.Mono());
    ExpectNoClickAtTheEnds(sound.Mono());
  }
  for (int kit = 1; kit <= vt_music_DrumKitCount; ++kit) {
    for (int sample = 1; sample <= vt_music_DrumKitSamples; ++sample) {
      SCOPED_TRACE(vt_music_DrumSampleFile(kit, sample));
      DecodedSound drum = ReadSound(vt_music_DrumSampleFile(kit, sample));
      ASSERT_TRUE(drum.ok);
      ExpectAudibleUnclipped(drum.Mono());
      ExpectNoClickAtTheEnds(drum.Mono());
      EXPECT_LT(drum.frames, drum.hertz * 4);
    }
  }
}

TEST(Sounds, MelodicInstrumentsLoopSeamlesslyAtTheRootPitch) {
  struct Family {
    float rootHz;
    int count;
    std::string (*file)(int);
  };
  const Family families[] = {{vt_music_LeadRootHz, vt_music_LeadCount, vt_music_LeadFile},
                             {vt_music_AccompanyRootHz, vt_music_AccompanyCount, vt_music_AccompanyFile},
                             {vt_music_BassRootHz, vt_music_BassCount, vt_music_BassFile}};
  for (const Family& family : families) {
    for (int n = 1; n <= family.count; ++n) {
      SCOPED_TRACE(family.file(n));
      DecodedSound sound = ReadSound(family.file(n));
      ASSERT_TRUE(sound.ok);
      std::vector<float> s = sound.Mono();
      ExpectAudibleUnclipped(s);
      // Played looping, the last sample is followed by the first: that step
      // is no bigger than the steps within the sample.
      EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(s, 0, s.size()));
      // Rate 1 sounds the root: its fundamental is far stronger than half a
      // semitone either side.
      double atRoot = Power(s, family.rootHz, sound.hertz);
      EXPECT_GT(atRoot, 20 * Power(s, family.rootHz * std::pow(2.0, 0.5 / 12), sound.hertz));
      EXPECT_GT(atRoot, 20 * Power(s, family.rootHz * std::pow(2.0, -0.5 / 12), sound.hertz));
    }
  }
}

TEST(Sounds, PlayTuneIsAStereoLoopWithoutAGapOrAClick) {
  DecodedSound tune = ReadSound(vt_assets_StreamedTuneFile());
  ASSERT_TRUE(tune.ok);
  EXPECT_EQ(tune.channels, 2);
  float seconds = static_cast<float>(tune.frames) / tune.hertz;
  EXPECT_GE(seconds, 30.0f);
  EXPECT_LE(seconds, 90.0f);
  for (int channel = 0; channel < 2; ++channel) {
    SCOPED_TRACE(channel);
    std::vector<float> s(tune.frames);
    for (int i = 0; i < tune.frames; ++i) s[i] = tune.samples[static_cast<size_t>(i) * 2 + channel] / 32768.0f;
    ExpectAudibleUnclipped(s);
    // Music right up to the end and from the very start: no gap.
    size_t tenth = tune.hertz / 10, n = s.size();
    float overall = Rms(s, 0, n);
    EXPECT_GT(Rms(s, 0, tenth), 0.2f * overall);
    EXPECT_GT(Rms(s, n - tenth, n), 0.2f * overall);
    // The step over the seam is like the steps around it: no click.
    float around = std::max(LargestStep(s, 0, 64), LargestStep(s, n - 64, n));
    EXPECT_LE(std::fabs(s.front() - s.back()), 3 * around + 1e-3f);
  }
  // Really stereo: the channels differ.
  double difference = 0;
  for (int i = 0; i < tune.frames; ++i) difference += std::abs(tune.samples[2 * i] - tune.samples[2 * i + 1]);
  EXPECT_GT(difference / tune.frames, 100.0);
}

}  // namespace
