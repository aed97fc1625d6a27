// Degrees, as the draw state and the effects keep angles, turned into radians.
// The two forms round differently; each caller keeps the one it was made with.
#pragma once

#include <numbers>

// Radians per degree, to multiply by.
constexpr double vt_angles_DegreesToRadians = std::numbers::pi / 180.0;

// An angle in degrees in radians, multiplied by pi and then divided by 180.
inline double vt_angles_Radians(double degrees) { return degrees * std::numbers::pi / 180; }
