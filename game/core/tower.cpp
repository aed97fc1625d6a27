// Tower generation from a seed, the row tidy pass and the solidity test.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/core/ball.h"
#include "game/core/my_app.h"
#include "game/core/tower.h"
#include "base/random.h"

namespace {

using namespace vt_tower;

// Where the ledges go while a tower is built; none of it outlives the build.
struct LedgePlan {
  int rowKind = 2;   // countdown to the next ledge row; 0 on a ledge row
  int ledgeX = 1;    // column where the next ledge starts (clamped)
  int lastLedgeX = 1;  // the drawn position before clamping
  int width = 0;
};

int Truncate(double x) { return static_cast<int>(x); }

int RowKindOf(int row, int countdown) {
  if (row == 5113 || row == 5115) return 0;
  if (row == StartRow) return 4;
  return countdown - 1;
}

bool IsFrame(int row, int column) { return column == 0 || column == Columns - 1 || row == 0 || row > StartRow; }

// Returned by Placement when the row kind places nothing in this cell.
constexpr float NothingPlaced = 0;

// At most one spike or gem per row, placed relative to the ledges; returns the
// new cell value. Each kind makes its draws only when its distance test passes.
float Placement(const LedgePlan& plan, int row, int column) {
  int nearNext = std::abs(column - plan.ledgeX);
  int nearLast = std::abs(column - plan.lastLedgeX);
  bool inner = column != 0 && column != Columns - 1;
  switch (plan.rowKind) {
    case 1:
      if (nearNext > 2 && nearLast > 2 && vt_random_Rnd2(0, 16) < 1 && row <= LowestFirstSpikeRow && inner)
        return static_cast<float>(vt_random_Rnd2(2, 4.9f));
      return NothingPlaced;
    case 0:
      if (nearNext > 5 && nearLast > 3 && vt_random_Rnd2(0, 16) < 1 && row <= LowestSecondSpikeRow && inner)
        return static_cast<float>(vt_random_Rnd2(5, 7.9f));
      return NothingPlaced;
    case 2:
      if ((nearNext <= 3 || nearLast <= 3) && vt_random_Rnd2(0, 20) < 1 && row <= LowestGemRow && inner) return Gem;
      return NothingPlaced;
    default:
      return NothingPlaced;
  }
}

void BuildRow(Array<float>& cells, LedgePlan& plan, int row) {
  plan.width = Truncate(vt_random_Rnd2(2, 4.9f));
  if (plan.ledgeX + plan.width > 14) plan.ledgeX = 14 - plan.width;
  plan.rowKind = RowKindOf(row, plan.rowKind);
  bool placed = false;
  for (int column = 0; column < Columns; ++column) {
    float cell = IsFrame(row, column) ? Block : Empty;
    if (vt_random_Rnd2(0, 32) < 1 && row <= LowestLooseBlockRow) cell = Block;
    if (!placed) {
      float value = Placement(plan, row, column);
      if (value != NothingPlaced) {
        cell = value;
        placed = true;
      }
    }
    if (plan.rowKind == 0 && column >= plan.ledgeX && column < plan.ledgeX + plan.width) cell = Block;
    // The top row stays solid wall to wall, the way the ball leaves the
    // tower. A spike or gem drawn for it still made its draws, so the rows
    // below come out the same; it just never replaces a top-row block.
    if (row == 0) cell = Block;
    cells[CellIndex(row, column)] = cell;
  }
  if (plan.rowKind == 0) {
    plan.rowKind = Truncate(vt_random_Rnd2(2, 4.9f));
    int next;
    do {
      next = Truncate(vt_random_Rnd2(1, 14.9f));
    } while (std::abs(next - plan.lastLedgeX) > 5);
    plan.ledgeX = plan.lastLedgeX = next;
  }
  // The lowest rows keep every ledge against the left wall.
  if (row + 1 > 5100) plan.ledgeX = plan.lastLedgeX = 1;
}

// A spike with another spike close above or beside it (within 3 rows up and
// 4 columns across, inside the walls) becomes a gem.
bool CrowdedSpike(const Array<float>& cells, int row, int column) {
  for (int j = row - 3; j <= row; ++j) {
    if (j < 1 || j > BottomRow - 1) continue;
    for (int k = column - 4; k <= column + 4; ++k) {
      if (k < 1 || k > Columns - 2 || (j == row && k == column)) continue;
      float v = cells[CellIndex(j, k)];
      if (v > 0 && v < Gem) return true;
    }
  }
  return false;
}

}  // namespace

int c_MyApp::p_BuildLevel() {
  combo = 0;
  introTimer = 120;
  vt_random_Seed = static_cast<int>(static_cast<uint32_t>(level) * 7u + static_cast<uint32_t>(levelVariant));
  for (int i = 0; i < 33; ++i) vt_random_Rnd2(0, 32);
  LedgePlan plan;
  for (int row = 0; row <= BottomRow; ++row) BuildRow(cells, plan, row);
  rowKind = plan.rowKind;
  scanRow = BottomRow;
  player[vt_ball::Column] = 8;
  player[vt_ball::Row] = StartRow;
  player[vt_ball::Offset] = 0;
  player[vt_ball::Speed] = 0;
  player[vt_ball::Best] = StartRow;
  player[vt_ball::Entering] = 1;
  cameraY = cameraTargetY = StartRow * 32;
  return 0;
}

int c_MyApp::p_TidyRow() {
  if (scanRow <= 1) return 0;
  int y = scanRow;
  for (int x = 0; x < Columns; ++x) {
    float v = cells[CellIndex(y, x)];
    if (v == Block) {
      if (IsSolid(static_cast<int>(cells[CellIndex(y - 1, x)]))) cells[CellIndex(y, x)] = BlockUnderBlock;
    } else if (IsSpike(v) && CrowdedSpike(cells, y, x)) {
      cells[CellIndex(y, x)] = Gem;
    }
  }
  scanRow = y - 1;
  return 0;
}

