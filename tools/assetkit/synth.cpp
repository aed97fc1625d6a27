/*
 * Implements oscillators, filters, envelopes and buffer helpers. The oscillators are pure
 * functions of a phase in cycles. Svf and OnePole keep their state between calls, so each instance
 * must be fed one stream sample by sample. The buffer helpers change Samples in place.
 */
#include "assetkit/synth.h"

#include <algorithm>
#include <cmath>

namespace assetkit {

namespace {
// Gives the correction for a unit step: nonzero only within dt after the wrap point or within dt
// before it, and zero elsewhere.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float sineAt(double phase) { return static_cast<float>(std::sin(phase * 6.283185307179586)); }

float triangleAt(double phase) {
  double p = phase - std::floor(phase);
  return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

float squareAt(double phase, double dt, double duty) {
  double p = phase - std::floor(phase);
  double v = p < duty ? 1.0 : -1.0;
  // The rising edge at phase 0 gets +blep; q shifts the falling edge at duty to 0 so it gets
  // -blep.
  v += polyBlep(p, dt);
  double q = p - duty;
  q -= std::floor(q);
  v -= polyBlep(q, dt);
  return static_cast<float>(v);
}

Svf::Out Svf::process(float in, float cutoff, float resonance, float rate) {
  // Cutoff is capped at 0.45 of the rate so tan stays finite, and resonance at 0.98 so the damping
  // k stays at least 0.04.
  cutoff = std::min(cutoff, rate * 0.45f);
  float g = std::tan(Pi * cutoff / rate);
  float k = 2.0f - 2.0f * std::min(resonance, 0.98f);
  float a1 = 1.0f / (1.0f + g * (g + k));
  float a2 = g * a1, a3 = g * a2;
  float v3 = in - ic2_;
  float v1 = a1 * ic1_ + a2 * v3;
  float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  return {v2, v1, in - k * v1 - v2};
}

float OnePole::lowpass(float in, float cutoff, float rate) {
  // Coefficient of a one-pole smoother, 1 - exp(-2 pi cutoff / rate).
  float a = 1.0f - std::exp(-TwoPi * cutoff / rate);
  z_ += a * (in - z_);
  return z_;
}

float OnePole::highpass(float in, float cutoff, float rate) { return in - lowpass(in, cutoff, rate); }

float expDecay(float t, float halfLife) { return std::pow(0.5f, t / halfLife); }

float adsr(float t, float attack, float decay, float sustain, float release, float length) {
  float level;
  if (t < attack) {
    level = t / attack;
  } else if (t < attack + decay) {
    // Decay falls linearly from 1 to sustain.
    level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
  } else {
    level = sustain;
  }
  // After length, the level ramps linearly to zero over release.
  if (t > length) level *= std::max(0.0f, 1.0f - (t - length) / release);
  return level;
}

float peakOf(const Samples& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

void normalise(Samples& s, float peak) {
  float p = peakOf(s);
  // An empty or silent buffer is left unchanged.
  if (p <= 0) return;
  for (float& v : s) v *= peak / p;
}

void fadeEdges(Samples& s, int fadeIn, int fadeOut) {
  int n = static_cast<int>(s.size());
  for (int i = 0; i < fadeIn && i < n; ++i) s[i] *= static_cast<float>(i) / fadeIn;
  for (int i = 0; i < fadeOut && i < n; ++i) s[n - 1 - i] *= static_cast<float>(i) / fadeOut;
}

}  // namespace assetkit
