// The game's modes, numbered from 1: each builds its own towers and keeps its
// own best ten, last ten and replays. Mode 0 means no game chosen yet.
#pragma once

namespace vt_modes {
inline constexpr int Count = 3;
}  // namespace vt_modes

constexpr bool vt_modes_Exists(int mode) { return mode >= 1 && mode <= vt_modes::Count; }
