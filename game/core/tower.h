// The tower's shape and cell codes, shared by the generator, the play rules
// and the tools that read towers.
#pragma once

namespace vt_tower {

constexpr int Columns = 16;
constexpr int BottomRow = 5120;  // rows run from 0 (top) to 5120
constexpr int Rows = BottomRow + 1;
// The empty row the ball starts on; the rows below it are solid floor.
constexpr int StartRow = 5117;

// Lowest rows that may hold each kind of generated object.
constexpr int LowestFirstSpikeRow = 5079;
constexpr int LowestSecondSpikeRow = 4999;
constexpr int LowestGemRow = 5099;
constexpr int LowestLooseBlockRow = 5109;

// Cell codes. Every value strictly between 1 and 8 is a spike (2 up to 4.9
// the first family, 5 up to 7.9 the second); the fraction only picks the tile.
constexpr float Empty = 0;
constexpr float Gem = 8;
constexpr float Block = 9;
// A solid block with a solid block directly above it (drawn without a top).
constexpr float BlockUnderBlock = 10;

constexpr int CellIndex(int row, int column) { return row * Columns + column; }

inline bool IsSpike(float v) { return v > 1 && v < Gem; }
// Only blocks carry the ball; the value is a cell truncated to an int.
inline bool IsSolid(int v) { return v == static_cast<int>(Block) || v == static_cast<int>(BlockUnderBlock); }

}  // namespace vt_tower
