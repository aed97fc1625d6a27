// The shared linear congruential generator. The game's towers, stars and
// particles and the music player's sections all draw from it, so a seed
// gives the same sequence to whichever draws next.
#pragma once

// State of the generator.
extern int vt_random_Seed;

// Advances the generator and returns a value in [0, 1).
double vt_random_Rnd();
// vt_random_Rnd() * a. The bound is single precision on purpose: constants
// such as 2.9 are the float nearest to them.
double vt_random_Rnd3(float a);
// a + vt_random_Rnd() * (b - a).
double vt_random_Rnd2(float a, float b);
