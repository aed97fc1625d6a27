// Small sound-synthesis kit: a seeded random generator, oscillators,
// filters and envelopes. Everything is deterministic, so the generated
// sounds are the same on every run.
#pragma once

#include <cstdint>
#include <numbers>
#include <vector>

namespace assetkit {

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float TwoPi = 2 * Pi;

class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed) {}
  uint32_t nextInt() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  float uniform() { return static_cast<float>(nextInt()) / 16777216.0f; }  // 0..1
  float bipolar() { return uniform() * 2.0f - 1.0f; }                       // -1..1

 private:
  uint32_t state_;
};

// Oscillators driven by a phase in cycles (0..1).
float sineAt(double phase);
float triangleAt(double phase);
// Band-limited square by the polyBLEP correction; dt is the phase step per
// sample (frequency / rate).
float squareAt(double phase, double dt, double duty = 0.5);

// A phase accumulator.
struct Phase {
  double value = 0;
  double advance(double frequency, double rate) {
    double dt = frequency / rate;
    value += dt;
    value -= static_cast<long long>(value);
    return dt;
  }
};

// Topology-preserving state-variable filter; cutoff may change per sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Out process(float in, float cutoff, float resonance, float rate);

 private:
  float ic1_ = 0, ic2_ = 0;
};

class OnePole {
 public:
  float lowpass(float in, float cutoff, float rate);
  float highpass(float in, float cutoff, float rate);

 private:
  float z_ = 0;
};

// Envelopes over time t in seconds.
float expDecay(float t, float halfLife);
float adsr(float t, float attack, float decay, float sustain, float release, float length);

using Samples = std::vector<float>;

// Scales the buffer so its largest magnitude is peak.
void normalise(Samples& s, float peak);
// Short linear fades in and out, in samples.
void fadeEdges(Samples& s, int fadeIn, int fadeOut);
float peakOf(const Samples& s);

}  // namespace assetkit
