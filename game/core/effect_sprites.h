// What the particles and the star field share: the effects sheet they draw
// from, its random frames, and the bound of their fixed pools of records.
#pragma once

#include <algorithm>
#include <cmath>

#include "game/core/asset_slots.h"
#include "base/random.h"
#include "base/vantel_types.h"

namespace vt_effects {
// Image slot of the effects sheet ("parts"): 256 small white sprites that the
// draw colour tints.
inline constexpr int Sheet = vt_assets::ParticlesSlot;
}  // namespace vt_effects

// A random frame of the effects sheet, 0 to 255.
inline float vt_effects_RandomFrame() { return static_cast<float>(std::floor(vt_random_Rnd2(0, 255.99f))); }

// The last record index to visit in a pool of records of recordFloats floats
// each when count says how many are in use: the pool array bounds it whatever
// count says.
inline int vt_effects_LastRecord(const Array<float>& pool, int recordFloats, int count) {
  return std::min(count, pool.Length() / recordFloats - 1);
}
