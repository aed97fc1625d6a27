#include "base/random.h"

#include <cstdint>

// The start value is given with the game's other start values.
int vt_random_Seed = 0;

double vt_random_Rnd() {
  uint32_t state = static_cast<uint32_t>(vt_random_Seed) * 1664525u + 1013904223u;
  vt_random_Seed = static_cast<int>(state);
  return static_cast<double>(state >> 8) / 16777216.0;
}

double vt_random_Rnd3(float a) { return vt_random_Rnd() * static_cast<double>(a); }

double vt_random_Rnd2(float a, float b) {
  return static_cast<double>(a) + vt_random_Rnd() * (static_cast<double>(b) - static_cast<double>(a));
}
