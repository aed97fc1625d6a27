// The music player's instruments, shared by the instrument files and the
// renderer of the streamed tune: four drum kits of eight sounds and the
// melodic timbres (leads, accompaniments, basses).
#pragma once

#include <vector>

#include "assetkit/synth.h"

enum InstrumentFamily { Lead, Accompany, Bass };

// The pitch each family plays at rate 1 (the note the player numbers 13),
// from the asset table.
float familyRootHz(InstrumentFamily family);

// Drum sample 1..8 of kit 1..4: kick, snare, closed hat, open hat, clap,
// low tom, high tom, crash.
assetkit::Samples drumSample(int kit, int sample, int rate);

// Amplitudes of harmonics 1, 2, 3, ... of a melodic timbre.
struct Timbre {
  std::vector<float> harmonics;
  int chorusCycles;   // extra cycles per loop of a detuned second voice
  float chorusLevel;  // its level relative to the main voice
};
Timbre timbreFor(InstrumentFamily family, int number);

// A sustained tone at the family's root that repeats seamlessly: every
// partial runs a whole number of cycles over the loop, starting at phase 0.
assetkit::Samples melodicLoop(InstrumentFamily family, int number, int rate);
