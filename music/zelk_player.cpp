// The player's data, starting a tune and loading it over rendered frames.
#include "music/zelk_player.h"

#include <cmath>
#include <cstdint>

#include "audio/sound.h"
#include "graphics/graphics_context.h"
#include "graphics/image.h"
#include "host/app.h"
#include "base/random.h"

namespace {

// Loading steps of the instrument files (see LoadInstrument).
constexpr int FirstKitAStep = 2, LastKitAStep = 9;
constexpr int FirstKitBStep = 12, LastKitBStep = 19;
// Steps 2-9 load kit A samples 1-8 and steps 12-19 load kit B's. These overlap the decode steps,
// so one step can both load a sample and decode a frame.
constexpr int LeadStep = 21, AccompanyStep = 22, BassStep = 23;
// Step 5 decodes pattern 0, step 67 pattern 62.
constexpr int FirstDecodeStep = 5;
// How many load steps p_Zelk_Alive_R runs per call while loading.
constexpr int StepsPerRender = 3;
// A tune's first row, and every loading step, put the next row this far off.
constexpr int LoadDelayMillis = 100;

// Seeding constants of the per-voice section draws.
constexpr uint32_t VoiceSeedFactor = 1948736821u;
constexpr uint32_t VoiceSeedOffset = 873057359u;

// The slot owns its sound: the old one is deleted before the new one takes its place.
void ReplaceSound(c_Sound*& slot, c_Sound* sound) {
  delete slot;
  slot = sound;
}

c_Sound* LoadInstrumentFile(const std::string& file) { return vt_audio_LoadSound(String(file)); }

}  // namespace

c_ZelkPlayer::c_ZelkPlayer() = default;

c_ZelkPlayer::~c_ZelkPlayer() {
  for (c_Sound* sound : drumKitA) delete sound;
  for (c_Sound* sound : drumKitB) delete sound;
  for (c_Sound* sound : melodicSounds) delete sound;
  delete tuneImage;
}

int c_ZelkPlayer::p_Zelk_Init(int baseChannel, int drumKits, int leads, int accompaniments, int basses) {
  this->baseChannel = baseChannel;
  instrumentCounts[1] = drumKits;
  instrumentCounts[2] = leads;
  instrumentCounts[3] = accompaniments;
  instrumentCounts[4] = basses;
  return 0;
}

// Gives an integer from a to b inclusive. Adding 0.99 to b widens the top so floor can reach b;
// with r in [0,1), a=0 and b=1 span 0 to 1.99, giving 0 or 1.
int c_ZelkPlayer::p_Rand(float a, float b) {
  const double r = vt_random_Rnd();
  const double from = a;
  return static_cast<int>(std::floor(from + ((static_cast<double>(b) + static_cast<double>(0.99f)) - from) * r));
}

void c_ZelkPlayer::DrawVoiceSection(int voice) {
  // Wrapping 32-bit arithmetic makes each voice's draw depend only on voice, section and tune
  // seed; voice 1, section 0, seed 0 gives the seed -116801500.
  vt_random_Seed = static_cast<int>(
      (static_cast<uint32_t>(7 * voice) + 9u * static_cast<uint32_t>(sectionIndex) + static_cast<uint32_t>(tuneSeed)) *
          VoiceSeedFactor -
      VoiceSeedOffset);
  voicePattern[voice] = p_Rand(0, static_cast<float>(lastPattern[voice]));
}

int c_ZelkPlayer::p_Zelk_StartTune(const String& name, int seed, int tempo) {
  const String path = String("tunes/") + name + String(".png");
  sectionIndex = 0;
  tuneSeed = seed;
  row = 0;
  playState = 2;
  nextRowTime = vt_app_Millisecs() + LoadDelayMillis;
  this->tempo = tempo;
  // Only a new tune path restarts loading and clears the pattern state; restarting the same tune
  // keeps its loaded image and samples.
  if (path != tunePath) {
    loadStep = 1;
    tunePath = path;
    for (int i = 0; i < voiceCount; ++i) {
      lastPattern[i] = 0;
      voicePattern[i] = 0;
    }
  }
  // Voice i plays on channel baseChannel - i.
  for (int i = 0; i < voiceCount; ++i) voiceChannel[i] = baseChannel - i;

  // The instrument draws follow this seed in a fixed order, so the same seed gives the same
  // instruments.
  vt_random_Seed = static_cast<int>((static_cast<uint32_t>(tuneSeed) + static_cast<uint32_t>(sectionIndex)) * VoiceSeedFactor - VoiceSeedOffset);
  // Both drum kits come from the same pool.
  instrumentChoice[1] = p_Rand(1, static_cast<float>(instrumentCounts[1]));
  instrumentChoice[2] = p_Rand(1, static_cast<float>(instrumentCounts[1]));
  instrumentChoice[3] = p_Rand(1, static_cast<float>(instrumentCounts[2]));
  instrumentChoice[4] = p_Rand(1, static_cast<float>(instrumentCounts[3]));
  instrumentChoice[5] = p_Rand(1, static_cast<float>(instrumentCounts[4]));

  // DrawVoiceSection reseeds, so each voice's three 0-or-1 flags come from that voice's own seed
  // rather than the tune's.
  for (int v = 0; v < voiceCount; ++v) {
    DrawVoiceSection(v);
    voiceMuteNext[v] = p_Rand(0, 1);
    voiceFill[v] = p_Rand(0, 1);
    voiceMuted[v] = p_Rand(0, 1);
  }
  // At least one drum track plays.
  if (voiceMuted[0] == 1 && voiceMuted[1] == 1) voiceMuted[0] = 0;
  // passesLeft is 2 or 4.
  passesLeft = p_Rand(1, 2) * 2;
  chordQueue = String("qqjj");
  return 0;
}

void c_ZelkPlayer::LoadInstrument(int step) {
  if (step >= FirstKitAStep && step <= LastKitAStep) {
    // Step 2 gives sample 1 and step 9 gives sample 8; steps outside every range load nothing.
    const int sample = step - (FirstKitAStep - 1);
    ReplaceSound(drumKitA[sample], LoadInstrumentFile(vt_music_DrumSampleFile(instrumentChoice[1], sample)));
  } else if (step >= FirstKitBStep && step <= LastKitBStep) {
    const int sample = step - (FirstKitBStep - 1);
    ReplaceSound(drumKitB[sample], LoadInstrumentFile(vt_music_DrumSampleFile(instrumentChoice[2], sample)));
  } else if (step == LeadStep) {
    ReplaceSound(melodicSounds[2], LoadInstrumentFile(vt_music_LeadFile(instrumentChoice[3])));
  } else if (step == AccompanyStep) {
    ReplaceSound(melodicSounds[3], LoadInstrumentFile(vt_music_AccompanyFile(instrumentChoice[4])));
  } else if (step == BassStep) {
    ReplaceSound(melodicSounds[4], LoadInstrumentFile(vt_music_BassFile(instrumentChoice[5])));
  }
}

void c_ZelkPlayer::DecodeFrame(int frame) {
  if (vt_zelk_CanDecodeInFrameBuffer()) {
    vt_zelk_DecodeFrameRendered(tuneImage, frame, framePixels, tuneData, lastPattern);
  } else {
    // Outside a render, or without a frame buffer that holds a whole frame:
    // the image's own pixels give the same cells.
    vt_zelk_DecodeFrameDirect(tuneImage, frame, tuneData, lastPattern);
  }
}

int c_ZelkPlayer::p_Zelk_LoadChunk() {
  const int step = loadStep;
  if (step == 1) {
    delete tuneImage;
    tuneImage = vt_graphics_LoadImage2(tunePath, FrameSize, FrameSize, PatternCount, c_Image::ImageCentreHandle);
  } else {
    LoadInstrument(step);
  }
  // Step 5 decodes frame 0. While tuneImage is null, decoding is skipped but the steps still
  // advance.
  const int frame = step - FirstDecodeStep;
  if (tuneImage && frame >= 0 && frame < DecodedPatterns) DecodeFrame(frame);
  loadStep = step + 1;
  // Every step pushes the next row 100 ms off, so no row plays during loading; loadStep 0 marks
  // loading as done.
  nextRowTime = vt_app_Millisecs() + LoadDelayMillis;
  if (loadStep > LoadSteps) loadStep = 0;
  return 0;
}

int c_ZelkPlayer::p_Zelk_Alive_R() {
  // Runs up to three load steps per call, stopping once loadStep reaches 0.
  for (int i = 0; i < StepsPerRender; ++i) {
    if (loadStep > 0) p_Zelk_LoadChunk();
  }
  // Clears the screen, which also wipes any frame the rendered decode drew there.
  if (vt_graphics_renderDevice) vt_graphics_renderDevice->Cls(0, 0, 0);
  return 0;
}
