/*
 * Synthesizes the music player's instrument sounds: drum hits for four kits, harmonic timbres, and
 * single-cycle-style melodic loops. drumSample maps a kit and sample number onto one of the
 * private generators (kick, snare, metal, clap, tom, chip). Each generator sizes its buffer from
 * its own decay or length and keeps its Phase, Rng and filter state local to the call. Noise is
 * seeded with fixed values, so repeated calls give the same samples. timbreFor gives the harmonic
 * amplitudes that melodicLoop sums into a loop, and familyRootHz gives the pitch such a loop plays
 * at rate 1.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

#include "game/core/asset_table.h"

using namespace assetkit;

// Any family other than Lead or Accompany gets the bass root.
float familyRootHz(InstrumentFamily family) {
  switch (family) {
    case Lead: return vt_music_LeadRootHz;
    case Accompany: return vt_music_AccompanyRootHz;
    default: return vt_music_BassRootHz;
  }
}

namespace {

struct DrumTone {
  Samples s;
  int rate;
  float seconds(size_t i) const { return static_cast<float>(i) / rate; }
};

// The pitch glides exponentially from `from` to `to` with time constant `sweep`. The buffer lasts
// six decay constants plus 20 ms: decay 0.09 at 22050 Hz gives 0.56 s, or 12348 samples.
Samples kick(int rate, float from, float to, float sweep, float decay, float click, float drive) {
  Samples s(static_cast<size_t>(rate * (decay * 6 + 0.02f)));
  Phase p;
  Rng rng(101);
  OnePole hp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    p.advance(to + (from - to) * std::exp(-t / sweep), rate);
    float v = sineAt(p.value) * expDecay(t, decay);
    // Dividing by tanh(drive) keeps a full-scale sine at ±1 after saturation, so drive changes the
    // shape but not the peak.
    v = std::tanh(v * drive) / std::tanh(drive);
    // The click is high-passed noise that dies away within a few milliseconds, giving the beater's
    // attack.
    v += click * hp.highpass(rng.bipolar(), 1500, rate) * expDecay(t, 0.002f);
    // A 0.8 ms fade-in keeps the first sample from stepping out of silence.
    s[i] = v * std::min(1.0f, t / 0.0008f);
  }
  return s;
}

// The tone starts 1.5 times above toneHz and settles within about 10 ms, with a second sine at
// 1.52 times the pitch. The noise is band-passed around noiseCut, with some unfiltered noise on
// top.
Samples snare(int rate, float toneHz, float toneDecay, float noiseDecay, float noiseCut, float noiseLevel, uint32_t seed) {
  Samples s(static_cast<size_t>(rate * (noiseDecay * 6 + 0.02f)));
  Phase p1, p2;
  Rng rng(seed);
  Svf filter;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    p1.advance(toneHz * (1 + 0.5f * std::exp(-t / 0.01f)), rate);
    p2.advance(toneHz * 1.52f, rate);
    float tone = (sineAt(p1.value) + 0.5f * sineAt(p2.value)) * expDecay(t, toneDecay);
    float noise = filter.process(rng.bipolar(), noiseCut, 0.2f, rate).band * 2.0f + rng.bipolar() * 0.3f;
    s[i] = std::min(1.0f, t / 0.0008f) * (tone + noiseLevel * noise * expDecay(t, noiseDecay));
  }
  return s;
}

// Length is six decay constants plus 10 ms; the two cascaded high-pass stages at the same cutoff
// give a steeper slope than one.
Samples metal(int rate, float decay, float cutoff, float noiseLevel, uint32_t seed) {
  // Six square waves at unrelated frequencies give the metallic ring.
  static const float freqs[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  Samples s(static_cast<size_t>(rate * (decay * 6 + 0.01f)));
  Phase p[6];
  Rng rng(seed);
  Svf hp1, hp2;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    float v = 0;
    for (int k = 0; k < 6; ++k) {
      double dt = p[k].advance(freqs[k] * 1.7f, rate);
      v += squareAt(p[k].value, dt);
    }
    v = v / 6 + noiseLevel * rng.bipolar();
    v = hp2.process(hp1.process(v, cutoff, 0.3f, rate).high, cutoff, 0.3f, rate).high;
    s[i] = std::min(1.0f, t / 0.0005f) * v * expDecay(t, decay);
  }
  return s;
}

// The length is fixed at 0.45 s whatever the cut. Three 11 ms bursts start at 0, 11 and 22 ms,
// each decaying with a 3 ms constant. A tail starts at 33 ms at 0.8 level; taking the maximum lets
// whichever is loudest set the envelope.
Samples clap(int rate, float cut, uint32_t seed) {
  Samples s(static_cast<size_t>(rate * 0.45f));
  Rng rng(seed);
  Svf filter;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    float env = 0;
    for (float start : {0.0f, 0.011f, 0.022f}) {
      if (t >= start && t < start + 0.011f) env = std::max(env, expDecay(t - start, 0.003f));
    }
    if (t >= 0.033f) env = std::max(env, 0.8f * expDecay(t - 0.033f, 0.04f));
    s[i] = env * filter.process(rng.bipolar(), cut, 0.45f, rate).band * 2.5f;
  }
  return s;
}

// The pitch starts 1.6 times above hz and falls to it; the noise is low-passed at 3 kHz and lasts
// only about 10 ms.
Samples tom(int rate, float hz, float decay, float noise, uint32_t seed) {
  Samples s(static_cast<size_t>(rate * (decay * 6 + 0.02f)));
  Phase p;
  Rng rng(seed);
  OnePole lp;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    p.advance(hz * (1 + 0.6f * std::exp(-t / 0.04f)), rate);
    float v = sineAt(p.value) + 0.2f * sineAt(p.value * 2) + noise * lp.lowpass(rng.bipolar(), 3000, rate) * expDecay(t, 0.01f);
    s[i] = std::min(1.0f, t / 0.0008f) * v * expDecay(t, decay);
  }
  return s;
}

// Chip-style sounds: a square wave or stepped noise, as an old sound chip.
Samples chip(int rate, float fromHz, float toHz, float length, bool noise, uint32_t seed) {
  // The length is given directly rather than derived from a decay. The pitch glides with a time
  // constant of a quarter of that length.
  Samples s(static_cast<size_t>(rate * length));
  Phase p;
  Rng rng(seed);
  float held = 0;
  double noisePhase = 0;
  OnePole coupling;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / rate;
    float hz = toHz + (fromHz - toHz) * std::exp(-t / (length * 0.25f));
    float v;
    if (noise) {
      // Stepped noise holds a random ±1 and draws a new value each time this phase passes 1, so hz
      // sets how often it changes: 3000 Hz at 22050 Hz changes about every 7.35 samples.
      // Subtracting the floor keeps the phase below 1 even when hz exceeds the rate.
      noisePhase += hz / rate;
      if (noisePhase >= 1) {
        noisePhase -= std::floor(noisePhase);
        held = rng.uniform() < 0.5f ? -1.0f : 1.0f;
      }
      v = held;
    } else {
      double dt = p.advance(hz, rate);
      v = squareAt(p.value, dt);
    }
    // The envelope falls linearly to zero at the end; it is squared below, so the fade is steeper
    // at first.
    float env = 1 - t / length;
    // The chip's output is coupled through a capacitor: stepped noise
    // that happens to sit high or low for a while does not move the
    // sound off its centre.
    s[i] = coupling.highpass(0.6f * v * env * env, 40, rate);
  }
  return s;
}

// Rounds each sample to a multiple of 1/steps. With 24 steps, 0.51 becomes round(12.24)/24 = 0.5.
void crushed(Samples& s, int steps) {
  for (float& v : s) v = std::round(v * steps) / steps;
}

}  // namespace

Samples drumSample(int kit, int sample, int rate) {
  // The seed differs per kit and sample: kit 2 sample 5 gives 205. Any kit above 3 falls to the
  // gritty kit, and any sample outside 1 to 7 plays as sample 8.
  uint32_t seed = static_cast<uint32_t>(kit * 100 + sample);
  switch (kit) {
    case 1:  // punchy, close to an acoustic kit
      switch (sample) {
        case 1: return kick(rate, 160, 52, 0.03f, 0.09f, 0.5f, 1.6f);
        case 2: return snare(rate, 190, 0.03f, 0.07f, 3500, 1.0f, seed);
        case 3: return metal(rate, 0.018f, 7000, 0.6f, seed);
        case 4: return metal(rate, 0.12f, 6500, 0.6f, seed);
        case 5: return clap(rate, 1200, seed);
        case 6: return tom(rate, 110, 0.12f, 0.5f, seed);
        case 7: return tom(rate, 180, 0.1f, 0.5f, seed);
        default: return metal(rate, 0.35f, 5000, 1.2f, seed);
      }
    case 2:  // electronic, booming and clean
      switch (sample) {
        case 1: return kick(rate, 120, 44, 0.06f, 0.2f, 0.15f, 1.1f);
        case 2: return snare(rate, 240, 0.05f, 0.05f, 5000, 0.8f, seed);
        case 3: return metal(rate, 0.012f, 8000, 0.2f, seed);
        case 4: return metal(rate, 0.09f, 7500, 0.2f, seed);
        case 5: return clap(rate, 1500, seed);
        case 6: return tom(rate, 90, 0.18f, 0.1f, seed);
        case 7: return tom(rate, 150, 0.14f, 0.1f, seed);
        default: return metal(rate, 0.25f, 3500, 0.1f, seed);  // cowbell-like ring
      }
    case 3: {  // a sound chip
      Samples s;
      switch (sample) {
        case 1: s = chip(rate, 220, 40, 0.16f, false, seed); break;
        case 2: s = chip(rate, 3000, 1200, 0.14f, true, seed); break;
        case 3: s = chip(rate, 9000, 9000, 0.04f, true, seed); break;
        case 4: s = chip(rate, 8000, 8000, 0.18f, true, seed); break;
        case 5: s = chip(rate, 1800, 900, 0.1f, true, seed); break;
        case 6: s = chip(rate, 180, 90, 0.2f, false, seed); break;
        case 7: s = chip(rate, 330, 160, 0.16f, false, seed); break;
        default: s = chip(rate, 1400, 1400, 0.12f, false, seed); break;
      }
      return s;
    }
    default: {  // hard and gritty
      Samples s;
      switch (sample) {
        case 1: s = kick(rate, 200, 48, 0.025f, 0.1f, 0.8f, 4.0f); break;
        case 2: s = snare(rate, 170, 0.04f, 0.09f, 2500, 1.3f, seed); break;
        case 3: s = metal(rate, 0.025f, 6000, 1.0f, seed); break;
        case 4: s = metal(rate, 0.16f, 5500, 1.0f, seed); break;
        case 5: s = clap(rate, 900, seed); break;
        case 6: s = tom(rate, 75, 0.15f, 0.9f, seed); break;
        case 7: s = tom(rate, 125, 0.12f, 0.9f, seed); break;
        default: s = metal(rate, 0.5f, 4000, 2.0f, seed); break;
      }
      // Levelling to 1 before crushing makes the 24 steps span the sample's full range.
      normalise(s, 1.0f);
      crushed(s, 24);
      return s;
    }
  }
}

// Each timbre has 48 harmonic amplitudes, harmonic k at index k-1. A number not listed for its
// family leaves them all zero.
Timbre timbreFor(InstrumentFamily family, int number) {
  Timbre t{{}, 0, 0};
  const int count = 48;
  t.harmonics.assign(count, 0.0f);
  for (int k = 1; k <= count; ++k) {
    float& a = t.harmonics[k - 1];
    float fk = static_cast<float>(k);
    if (family == Lead) {
      // sin(πk/4)/k silences every fourth harmonic: k = 4 gives sin(π) = 0.
      if (number == 1) a = std::sin(3.14159265f * fk * 0.25f) / fk;  // pulse, quarter duty
      if (number == 2) a = 1.0f / fk;                                 // bright saw
      if (number == 3) a = (k % 2 == 1 ? 1.0f : 0.0f) / std::pow(fk, 1.5f) + (k == 2 ? 0.45f : 0.0f);
    } else if (family == Accompany) {
      static const float organ[] = {1, 0.6f, 0.45f, 0.3f, 0, 0.2f, 0, 0.15f};
      static const float glass[] = {1, 0.25f, 0.1f, 0.18f, 0, 0, 0.06f};
      if (number == 1) a = k <= 8 ? organ[k - 1] : 0.0f;
      if (number == 2) a = std::exp(-fk / 7.0f) / fk;  // soft saw for strings
      if (number == 3) a = k <= 7 ? glass[k - 1] : 0.0f;
    } else {
      if (number == 1) a = 1.0f / std::pow(fk, 1.2f);
      if (number == 2) a = (k % 2 == 1 ? 1.0f : 0.0f) * std::exp(-fk / 10.0f) / fk;
      if (number == 3) a = k == 1 ? 1.0f : k == 2 ? 0.35f : k == 3 ? 0.12f : 0.0f;
      if (number == 4) a = (1.0f + 1.5f * std::exp(-std::pow((fk - 6) / 2.0f, 2.0f))) / fk;
    }
  }
  // Bass keeps chorusCycles and chorusLevel at zero, so melodicLoop adds no chorus voice for it.
  if (family == Lead) t.chorusCycles = 1, t.chorusLevel = number == 2 ? 0.8f : 0.45f;
  if (family == Accompany) t.chorusCycles = 1, t.chorusLevel = number == 2 ? 0.8f : 0.3f;
  return t;
}

Samples melodicLoop(InstrumentFamily family, int number, int rate) {
  // Only lengths from 0.6 to 1 s are tried. With a 220 Hz root at 22050 Hz, the first length,
  // 13230, holds exactly 132 cycles. Its error is zero, and the strict comparison keeps that first
  // match.
  const double root = familyRootHz(family);
  // Pick the loop length (0.6 to 1 s) whose whole number of cycles comes
  // closest to the root pitch.
  int bestLength = rate, bestCycles = 1;
  double bestError = 1e9;
  for (int n = rate * 6 / 10; n <= rate; ++n) {
    int cycles = static_cast<int>(std::lround(root * n / rate));
    // The error is the distance in octaves between the loop's pitch and the root.
    double error = std::fabs(std::log2(cycles * static_cast<double>(rate) / n / root));
    if (error < bestError) bestError = error, bestLength = n, bestCycles = cycles;
  }
  Timbre timbre = timbreFor(family, number);
  // Partials above 5.5 Hz are left out so that the sample can be played
  // faster without harsh aliasing.
  const double limit = 5500.0 * bestLength / rate;
  Samples s(bestLength, 0.0f);
  auto addVoice = [&](int cycles, float level) {
    for (size_t k = 1; k <= timbre.harmonics.size(); ++k) {
      float a = timbre.harmonics[k - 1] * level;
      double total = static_cast<double>(cycles) * k;
      if (a == 0 || total > limit) continue;
      for (int i = 0; i < bestLength; ++i) {
        s[i] += a * static_cast<float>(std::sin(6.283185307179586 * total * i / bestLength));
      }
    }
  };
  addVoice(bestCycles, 1.0f);
  // Every voice completes a whole number of cycles in the loop, so the loop joins seamlessly. The
  // chorus voice runs chorusCycles more: 133 against 132 cycles over 0.6 s beat at about 1.7 Hz.
  if (timbre.chorusLevel > 0) addVoice(bestCycles + timbre.chorusCycles, timbre.chorusLevel);
  // The second lead also gets a voice one cycle per loop below the root, detuned the other way.
  if (family == Lead && number == 2) addVoice(bestCycles - 1, 0.6f);
  return s;
}
