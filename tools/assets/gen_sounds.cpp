// Sound effects and the music player's instruments, synthesized: mono
// 16-bit WAV at 22050 Hz.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "assetkit/audio_out.h"
#include "assetkit/synth.h"
#include "game/core/asset_table.h"
#include "generators.h"
#include "instruments.h"

using namespace assetkit;

namespace {

constexpr int Rate = 22050;
constexpr float Peak = 0.85f;

int samplesFor(float seconds) { return static_cast<int>(seconds * Rate); }

// The shortest fades that take a sound to and from silence without a click.
constexpr int FadeInSamples = Rate / 500 + 1;  // just over 2 ms
constexpr int FadeOutSamples = 64;             // 2.9 ms

// Renders f(t) for the given length.
Samples render(float seconds, const std::function<float(float)>& f) {
  Samples s(samplesFor(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / Rate);
  return s;
}

float noteHz(float semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// A mallet note: sine with a touch of its octave and twelfth, fast attack.
void addBell(Samples& s, float start, float hz, float length, float level) {
  int from = samplesFor(start);
  Phase p1, p2, p3;
  for (int i = from; i < static_cast<int>(s.size()); ++i) {
    float t = static_cast<float>(i - from) / Rate;
    if (t > length) break;
    p1.advance(hz, Rate), p2.advance(hz * 2, Rate), p3.advance(hz * 3, Rate);
    // Fast attack, exponential decay, and a short fade at the end so the
    // note never stops on a step.
    float env = std::min(1.0f, t / 0.003f) * expDecay(t, length * 0.22f) * std::min(1.0f, (length - t) / 0.02f);
    float tone = sineAt(p1.value) + 0.35f * sineAt(p2.value) * expDecay(t, 0.05f) + 0.15f * sineAt(p3.value) * expDecay(t, 0.03f);
    s[i] += level * env * tone;
  }
}

Samples bounce() {
  Phase p;
  return render(0.22f, [&](float t) {
    float f = 200 + 480 * (1 - std::exp(-t / 0.035f)) + 40 * std::sin(TwoPi * 26 * t) * std::exp(-t / 0.08f);
    double dt = p.advance(f, Rate);
    float env = std::min(1.0f, t / 0.002f) * expDecay(t, 0.045f);
    return env * (0.7f * sineAt(p.value) + 0.3f * squareAt(p.value, dt, 0.5) * 0.5f);
  });
}

Samples deathZap() {
  Phase p;
  Svf filter;
  return render(0.75f, [&](float t) {
    float f = 60 + 900 * std::exp(-t / 0.18f) + 25 * std::sin(TwoPi * 18 * t);
    double dt = p.advance(f, Rate);
    float v = squareAt(p.value, dt, 0.5);
    float cutoff = 300 + 4000 * std::exp(-t / 0.2f);
    float env = std::min(1.0f, t / 0.004f) * (1 - t / 0.75f);
    return env * filter.process(v, cutoff, 0.3f, Rate).low;
  });
}

Samples deathCrash() {
  Rng rng(5006);
  Svf filter;
  Phase thump;
  return render(0.95f, [&](float t) {
    float cutoff = 200 + 3200 * std::exp(-t / 0.15f);
    float noise = filter.process(rng.bipolar(), cutoff, 0.2f, Rate).low;
    thump.advance(45 + 60 * std::exp(-t / 0.05f), Rate);
    float env = std::min(1.0f, t / 0.002f) * expDecay(t, 0.22f);
    return env * (noise * 1.4f + 0.8f * sineAt(thump.value) * expDecay(t, 0.12f));
  });
}

Samples chainLost() {
  Phase p;
  return render(0.65f, [&](float t) {
    bool second = t >= 0.22f;
    float local = second ? t - 0.22f : t;
    float f = (second ? 311.0f : 415.0f) * (1 - 0.12f * local / 0.22f);
    p.advance(f, Rate);
    float env = std::min(1.0f, local / 0.01f) * (second ? expDecay(local, 0.09f) : std::min(1.0f, (0.22f - local) / 0.02f));
    return env * (triangleAt(p.value) * 0.8f + 0.2f * sineAt(p.value * 2));
  });
}

Samples gemCollected() {
  Samples s(samplesFor(0.45f), 0.0f);
  addBell(s, 0.0f, noteHz(19), 0.4f, 0.6f);   // E6
  addBell(s, 0.07f, noteHz(26), 0.38f, 0.6f);  // B6
  Rng rng(5012);
  for (int i = 0; i < 6; ++i) addBell(s, 0.1f + 0.035f * i, noteHz(31 + static_cast<int>(rng.uniform() * 7)), 0.12f, 0.12f);
  return s;
}

// The maker's jingle: an arpeggio on mallets over a soft held chord. Two
// takes: 096 rises (the one the game plays), 095 answers it.
Samples makerJingle(const std::vector<float>& notes, const std::vector<float>& chord) {
  Samples s(samplesFor(1.3f), 0.0f);
  for (size_t i = 0; i < notes.size(); ++i) {
    bool last = i + 1 == notes.size();
    addBell(s, 0.11f * i, noteHz(notes[i]), last ? 0.95f : 0.45f, last ? 0.75f : 0.55f);
  }
  for (float n : chord) {
    Phase p;
    float hz = noteHz(n);
    for (size_t i = samplesFor(0.3f); i < s.size(); ++i) {
      float t = static_cast<float>(i) / Rate - 0.3f;
      p.advance(hz, Rate);
      float env = std::min(1.0f, t / 0.08f) * std::min(1.0f, (0.85f - t) / 0.3f);
      s[i] += 0.12f * std::max(env, 0.0f) * (sineAt(p.value) + 0.3f * sineAt(p.value * 2));
    }
  }
  return s;
}

// Two notes on a quarter-duty pulse. The pulse is centred on zero (it
// spends three quarters of its time low), and the notes are parted by a
// short dip of the envelope, so neither the pulse nor the change of note
// makes a step.
Samples confirm() {
  constexpr float Second = 0.06f, Duty = 0.25f, Dip = 0.003f;
  Phase p;
  return render(0.18f, [&](float t) {
    float f = t < Second ? noteHz(10) : noteHz(15);
    double dt = p.advance(f, Rate);
    float pulse = squareAt(p.value, dt, Duty) - (2 * Duty - 1);
    float dip = std::min(1.0f, std::fabs(t - Second) / Dip);
    float env = std::min(1.0f, t / 0.003f) * dip * (t < Second ? 1.0f : expDecay(t - Second, 0.04f));
    return env * (0.6f * pulse + 0.4f * sineAt(p.value));
  });
}

Samples cursor() {
  Phase p;
  return render(0.07f, [&](float t) {
    p.advance(1250 - 3000 * t, Rate);
    return std::min(1.0f, t / 0.002f) * expDecay(t, 0.015f) * sineAt(p.value);
  });
}

Samples blip() {
  Phase p;
  return render(0.1f, [&](float t) {
    double dt = p.advance(880, Rate);
    return std::min(1.0f, t / 0.002f) * expDecay(t, 0.025f) * squareAt(p.value, dt, 0.5) * 0.7f;
  });
}

bool writeSound(const std::string& path, Samples s, float peak) {
  normalise(s, peak);
  // The inaudible end of a decay (below -60 dB) is cut off.
  size_t end = s.size();
  while (end > 1 && std::fabs(s[end - 1]) < peak * 0.001f) --end;
  s.resize(end);
  // Every effect starts and ends at silence through a fade of at least
  // 2 ms, short enough to keep the attack sharp.
  fadeEdges(s, FadeInSamples, FadeOutSamples);
  return writeFile(path, [&](const std::string& file) { return writeWav(file, s, 1, Rate); });
}

}  // namespace

bool generateSounds(const std::string& out, const std::string&) {
  struct Effect {
    int slot;
    std::function<Samples()> make;
  };
  auto risingJingle = [] { return makerJingle({3, 7, 10, 15}, {-9, -5, -2}); };    // C5 E5 G5 C6 over C
  auto answerJingle = [] { return makerJingle({15, 10, 3, 8}, {-4, 0, 3}); };     // C6 G5 C5 F5 over F
  using namespace vt_assets;
  const Effect effects[] = {{BlipSound, blip},
                            {BounceSound, bounce},
                            {SpikeSound, deathZap},
                            {DeathSound, deathCrash},
                            {ChainLostSound, chainLost},
                            {GemSound, gemCollected},
                            {AnswerJingleSound, answerJingle},
                            {JingleSound, risingJingle},
                            {ConfirmSound, confirm},
                            {MoveSound, cursor}};
  bool ok = true;
  for (const Effect& e : effects) {
    ok = writeSound(out + "/" + vt_assets_SoundFile(e.slot), e.make(), Peak * MixHeadroomGain) && ok;
  }

  for (int kit = 1; kit <= vt_music_DrumKitCount; ++kit) {
    for (int sample = 1; sample <= vt_music_DrumKitSamples; ++sample) {
      // The sound-chip kit is all square waves; it is set lower so the kits
      // sound about equally loud.
      float peak = kit == 3 ? 0.55f : Peak;
      ok = writeSound(out + "/" + vt_music_DrumSampleFile(kit, sample), drumSample(kit, sample, Rate), peak) && ok;
    }
  }
  // Melodic loops are written unfaded: they repeat seamlessly end to start.
  auto writeLoop = [&](const std::string& file, Samples s) {
    normalise(s, 0.8f);
    return writeFile(out + "/" + file, [&](const std::string& path) { return writeWav(path, s, 1, Rate); });
  };
  for (int n = 1; n <= vt_music_LeadCount; ++n) ok = writeLoop(vt_music_LeadFile(n), melodicLoop(Lead, n, Rate)) && ok;
  for (int n = 1; n <= vt_music_AccompanyCount; ++n) {
    ok = writeLoop(vt_music_AccompanyFile(n), melodicLoop(Accompany, n, Rate)) && ok;
  }
  for (int n = 1; n <= vt_music_BassCount; ++n) ok = writeLoop(vt_music_BassFile(n), melodicLoop(Bass, n, Rate)) && ok;
  return ok;
}
