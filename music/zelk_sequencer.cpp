// The sequencer: rows, passes and sections, and one row's cells turned into
// channel commands for one voice.
#include <algorithm>
#include <cstdint>

#include "audio/sound.h"
#include "host/app.h"
#include "base/random.h"
#include "music/zelk_player.h"

namespace {

constexpr int DrumVoices = 2;
constexpr int EffectEndPattern = 8;
constexpr int EffectSwitchPattern = 27;
// A clock that jumped back leaves the due time this far ahead, or more.
constexpr int ClockJumpMillis = 123456;
constexpr int PauseDelayMillis = 150;
constexpr int LeadInFromRow = 56;
constexpr float DrumPan = 0.35f;
constexpr float DrumEnvelope = 4;
constexpr float NoteEnvelope = 1.5f;
constexpr float EnvelopeStep = 0.1f;
constexpr float MaxRate = 4, MinRate = 0.25f;

// Seeding constants of the end of a pass.
constexpr uint32_t PassSeedFactor = 2001863745u;
constexpr uint32_t PassSeedOffset = 2084129712u;

// Drum notes 13, 15, 17, 18, 20, 22, 24, 25 select samples 1 to 8; 0 for
// any other note.
int DrumSample(int note) {
  static constexpr int notes[] = {13, 15, 17, 18, 20, 22, 24, 25};
  for (int i = 0; i < 8; ++i) {
    if (notes[i] == note) return i + 1;
  }
  return 0;
}

// Pitch index 1 to 32 and the keyboard key that plays it.
constexpr char PitchKeys[] = "zsxdcvgbhnjmq2w3er5t6y7ui9o0p[=]";
constexpr float PitchFactors[] = {0.5f,   0.5295f, 0.561f, 0.5945f, 0.63f,  0.6675f, 0.707f, 0.749f,
                                  0.7935f, 0.841f, 0.891f, 0.944f,  1.0f,   1.059f,  1.122f, 1.189f,
                                  1.26f,  1.335f,  1.414f, 1.498f,  1.587f, 1.682f,  1.782f, 1.888f,
                                  2.0f,   2.118f,  2.244f, 2.378f,  2.52f,  2.67f,   2.828f, 2.996f};
static_assert(sizeof(PitchKeys) - 1 == sizeof(PitchFactors) / sizeof(float));

uint32_t Unsigned(int value) { return static_cast<uint32_t>(value); }

}  // namespace

int c_ZelkPlayer::p_Zelk_Alive_U(int paused, int enabled) {
  if (playState == 0) p_Zelk_Stop(0);
  if (playState == 2 && paused == 0 && loadStep == 0) {
    if (enabled == 1) {
      p_Zelk_MusicPlay();
    } else {
      p_Zelk_Stop(0);
    }
    return 0;
  }
  // Paused: the music halts and picks up again shortly after the pause ends.
  if (paused == 1) nextRowTime = vt_app_Millisecs() + PauseDelayMillis;
  if (playState != 2) return 0;
  if (paused == 1 || enabled == 0) p_Zelk_Stop(0);
  return 0;
}

int c_ZelkPlayer::p_Zelk_Stop(int stopPlaying) {
  for (int i = 0; i < voiceCount; ++i) {
    if (voiceChannel[i] > 0 && voiceSounding[i] == 1) {
      vt_audio_StopChannel(voiceChannel[i]);
      voiceSounding[i] = 0;
    }
  }
  if (stopPlaying == 1) playState = 0;
  return 0;
}

int c_ZelkPlayer::p_Zelk_MusicPlay() {
  const int now = vt_app_Millisecs();
  if (now <= nextRowTime && nextRowTime <= now + ClockJumpMillis) return 0;

  for (int v = 0; v < voiceCount; ++v) {
    int pattern = voicePattern[v];
    int base = pattern * PatternCells + v * TrackCells + row * RowCells;
    if (tuneData[base + 2] == EffectSwitchPattern && playState == 2) {
      const int parameter = tuneData[base + 3];
      if (parameter == 1 && passesLeft % 2 != 0) pattern += 1;
      if (parameter == 2 && passesLeft % 2 == 0) pattern -= 1;
      // A switch that would leave the patterns tuneData holds is ignored.
      if (pattern != voicePattern[v] && pattern >= 0 && pattern < PatternCount) {
        voicePattern[v] = pattern;
        base = pattern * PatternCells + v * TrackCells + row * RowCells;
      }
    }
    p_Zelk_PlayNote(v, tuneData[base], tuneData[base + 1], tuneData[base + 2], tuneData[base + 3]);
    // The voices after this one read the last row, and the pass ends with it.
    if (tuneData[base + 2] == EffectEndPattern) row = RowsPerPass - 1;
  }

  // From the previous due time, not from now, so the rows keep their pace.
  nextRowTime = static_cast<int>(static_cast<double>(nextRowTime) + 8000.0 / tempo);
  row = (row + 1) % RowsPerPass;
  if (row != 0) return 0;

  // A pass has ended: the next key of the chord queue.
  vt_random_Seed = static_cast<int>((9u * Unsigned(sectionIndex) + Unsigned(tuneSeed)) * PassSeedFactor - PassSeedOffset);
  if (chordQueue.Length() == 1) chordQueue = String(" ") + p_Zelk_GetChord(p_Rand(0, 4));
  if (chordQueue.Length() > 1) chordQueue = chordQueue.Slice(1);
  passesLeft -= 1;
  if (passesLeft >= 1) return 0;

  // A section has ended: its length, then every voice's pattern and mute
  // states for the next one.
  vt_random_Seed = static_cast<int>(9u * Unsigned(sectionIndex) + Unsigned(tuneSeed));
  for (int i = 0; i < 11; ++i) p_Rand(1, 5);
  passesLeft = p_Rand(1, 2) * 2;
  sectionIndex += 1;
  for (int v = 0; v < voiceCount; ++v) {
    DrawVoiceSection(v);
    voiceMuted[v] = voiceMuteNext[v];
    voiceMuteNext[v] = p_Rand(0, 1);
    voiceFill[v] = p_Rand(0, 1);
  }
  if (voiceMuted[0] == 1 && voiceMuted[1] == 1) voiceMuted[0] = 0;
  return 0;
}

int c_ZelkPlayer::p_Zelk_PlayNote(int voice, int note, int volume, int effect, int parameter) {
  const int muted = MutedOnThisRow(voice);
  TakeChordPitch();
  for (int i = 0; i < voiceCount; ++i) voiceChannel[i] = baseChannel - 1 - i;
  const int channel = voiceChannel[voice];
  const bool sounds = note > 0 && muted == 0 && channel > 0;
  if (voice < DrumVoices && sounds) StrikeDrum(voice, note, channel);
  const float level = ApplyVolumeColumn(voice, volume, channel, muted);
  FadeEnvelope(voice, channel, level);
  if (voice >= DrumVoices && sounds) StartMelodicNote(voice, note, channel);
  if (muted == 1 || channel <= 0) return 0;
  BendPitch(voice, channel, effect, parameter);
  return 0;
}

int c_ZelkPlayer::MutedOnThisRow(int voice) const {
  if (playState < 2) return voiceMuted[voice];
  // A voice that comes in next section may play the last rows of this one.
  if (passesLeft <= 1 && row >= LeadInFromRow && voiceFill[voice] == 1 && voiceMuteNext[voice] == 0) return 0;
  return voiceMuted[voice];
}

void c_ZelkPlayer::TakeChordPitch() {
  chordPitch = 1;
  if (playState >= 2 && !chordQueue.IsEmpty()) chordPitch = p_GetPitch_Alpha(chordQueue[0]);
}

void c_ZelkPlayer::StrikeDrum(int voice, int note, int channel) {
  vt_audio_StopChannel(channel);
  const int sample = DrumSample(note);
  c_Sound* sound = sample == 0 ? nullptr : (voice == 0 ? drumKitA : drumKitB)[sample];
  if (sound) {
    voiceSounding[voice] = 1;
    vt_audio_PlaySound(sound, channel, 0);
    vt_audio_SetChannelPan(channel, voice == 0 ? -DrumPan : DrumPan);
  }
  voiceRate[voice] = 1;
  voiceEnvelope[voice] = DrumEnvelope;
}

float c_ZelkPlayer::ApplyVolumeColumn(int voice, int volume, int channel, int muted) {
  // 1 to 30 set a level from 0 to 1, 31 silences.
  float level = static_cast<float>(volume - 1) / 29.0f;
  if (level > 1) {
    voiceEnvelope[voice] = 0;
    level = 0;
  } else {
    level = std::max(level, 0.0f);
  }
  if (volume <= 0 || channel <= 0 || muted != 0) return voiceVolume[voice];
  voiceEnvelope[voice] = NoteEnvelope;
  vt_audio_SetChannelVolume(channel, level * masterVolume);
  voiceVolume[voice] = level;
  return level;
}

void c_ZelkPlayer::FadeEnvelope(int voice, int channel, float level) {
  // The difference is compared before it is rounded for storage.
  const double envelope = static_cast<double>(voiceEnvelope[voice]) - static_cast<double>(EnvelopeStep);
  voiceEnvelope[voice] = static_cast<float>(envelope);
  if (envelope < 0) {
    voiceEnvelope[voice] = 0;
    if (channel > 0) {
      vt_audio_SetChannelVolume(channel, 0);
      voiceVolume[voice] = 0;
    }
  } else if (envelope < 1) {
    level = level * voiceEnvelope[voice];
    if (channel > 0) {
      vt_audio_SetChannelVolume(channel, level * masterVolume);
      voiceVolume[voice] = level;
    }
  }
}

void c_ZelkPlayer::StartMelodicNote(int voice, int note, int channel) {
  vt_audio_StopChannel(channel);
  const float rate = p_GetPitch(note) * chordPitch;
  voiceRate[voice] = rate;
  voiceEnvelope[voice] = NoteEnvelope;
  vt_audio_SetChannelRate(channel, rate);
  if (melodicSounds[voice]) {
    voiceSounding[voice] = 1;
    vt_audio_PlaySound(melodicSounds[voice], channel, melodicLoop);
  }
}

void c_ZelkPlayer::BendPitch(int voice, int channel, int effect, int parameter) {
  const float step = static_cast<float>(parameter);
  switch (effect) {
    case 1:
      voiceRate[voice] = std::min(voiceRate[voice] + step / 180.0f, MaxRate);
      break;
    case 2:
      voiceRate[voice] = std::max(voiceRate[voice] - step / 180.0f, MinRate);
      break;
    case 3:
      voiceRate[voice] = std::min(voiceRate[voice] + step / 15.0f, MaxRate);
      break;
    case 4:
      voiceRate[voice] = std::max(voiceRate[voice] - step / 15.0f, MinRate);
      break;
    default:
      return;
  }
  vt_audio_SetChannelRate(channel, voiceRate[voice]);
}

String c_ZelkPlayer::p_Zelk_GetChord(int k) {
  switch (k) {
    case 0:
      return String("qqqq");
    case 2:
      return String("qqbb");
    case 3:
      return String("qbqb");
    case 4:
      return String("qqqj");
    case 5:
      return String("qqzz");
    default:
      return String("qqjj");
  }
}

float c_ZelkPlayer::p_GetPitch(int n) {
  if (n < 1 || n > static_cast<int>(sizeof(PitchFactors) / sizeof(float))) return 0;
  return PitchFactors[n - 1];
}

float c_ZelkPlayer::p_GetPitch_Alpha(int key) {
  for (int i = 0; PitchKeys[i] != 0; ++i) {
    if (PitchKeys[i] == key) return PitchFactors[i];
  }
  return 0;
}
