// The random generator, the tower generator and the row tidy pass, on a game
// object of their own (no host or devices needed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "game/core/my_app.h"
#include "game/core/tower.h"
#include "game/sim/sim_command.h"
#include "base/random.h"

namespace {

using vt_tower::Block;
using vt_tower::BlockUnderBlock;
using vt_tower::CellIndex;
using vt_tower::Columns;
using vt_tower::Empty;
using vt_tower::Gem;

// Identifies a tower by the mode, level and clock passed to vt_sim_BuildTower.
struct TowerId {
  int mode, level, clock;
};
// Both fixed modes, later levels and two clocks of the free mode.
const TowerId Towers[] = {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 7, 0}, {3, 1, 123456}, {3, 40, -98765}};

class TowerTest : public ::testing::Test {
 protected:
  // Reads one cell of the fixture's own game object; Cells copies the whole grid so two towers can
  // be compared.
  float Cell(int row, int column) const { return app.cells[CellIndex(row, column)]; }
  std::vector<float> Cells() const { return std::vector<float>(app.cells.begin(), app.cells.end()); }

  c_MyApp app;
};

TEST(RandomTest, OneDrawFromTheStartSeed) {
  vt_random_Seed = 1234;
  // The draw is the exact fraction shown, and the state moves on to the seed value checked next.
  EXPECT_EQ(vt_random_Rnd(), 11984094.0 / 16777216.0);
  EXPECT_EQ(static_cast<uint32_t>(vt_random_Seed), 3067928073u);
}

// Every range is rebuilt from the same draw r, since the seed is reset to 1234 before each call;
// bounds become doubles from their float values, so 2.9f is not exactly 2.9.
TEST(RandomTest, RangesUseSinglePrecisionBoundsAndDoubleArithmetic) {
  vt_random_Seed = 1234;
  double r = vt_random_Rnd();
  const double expected[] = {r * static_cast<double>(2.9f), 2 + r * (static_cast<double>(4.9f) - 2),
                             -45 + r * 90.0};
  vt_random_Seed = 1234;
  EXPECT_EQ(vt_random_Rnd3(2.9f), expected[0]);
  vt_random_Seed = 1234;
  EXPECT_EQ(vt_random_Rnd2(2, 4.9f), expected[1]);
  vt_random_Seed = 1234;
  EXPECT_EQ(vt_random_Rnd2(-45, 45), expected[2]);
  // The state wraps as an unsigned 32-bit number.
  vt_random_Seed = -1;
  vt_random_Rnd();
  // A seed of -1 reads as 0xFFFFFFFF, and the next state is that value times 1664525 plus
  // 1013904223 in unsigned 32-bit arithmetic, which wraps.
  EXPECT_EQ(static_cast<uint32_t>(vt_random_Seed), 0xFFFFFFFFu * 1664525u + 1013904223u);
}

// Building reseeds from its own inputs, so an earlier build, 1000 unrelated draws and a
// hand-edited cell leave the rebuilt tower unchanged.
TEST_F(TowerTest, TheSameLevelAndVariantGiveTheSameTowerWhateverRanBetween) {
  vt_sim_BuildTower(app, 2, 3, 0, false);
  std::vector<float> first = Cells();
  vt_random_Seed = 99;
  for (int i = 0; i < 1000; ++i) vt_random_Rnd();
  vt_sim_BuildTower(app, 1, 5, 0, true);
  app.cells[CellIndex(100, 3)] = 8;
  vt_sim_BuildTower(app, 2, 3, 0, false);
  EXPECT_EQ(Cells(), first);
}

TEST_F(TowerTest, TheSeedIsSevenTimesTheLevelPlusTheVariant) {
  // Mode 1 starts from seed 1 * 7 + 1 = 8 and mode 2 from 7 + 37171 = 37178.
  const struct {
    int mode, variant;
  } modes[] = {{1, 1}, {2, 37171}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    vt_sim_BuildTower(app, m.mode, 1, 0, false);
    std::vector<float> modeTower = Cells();
    app.level = 3;
    // Level 3 adds 21, so a variant 14 lower gives the same seed as level 1: for mode 1, 21 - 13 =
    // 8.
    app.levelVariant = m.variant - 14;
    app.p_BuildLevel();
    EXPECT_EQ(Cells(), modeTower) << "the same seed from another level";
    // One higher in the variant moves the seed by one, which must give another tower.
    app.levelVariant = m.variant - 13;
    app.p_BuildLevel();
    EXPECT_NE(Cells(), modeTower) << "another seed";
  }
}

TEST_F(TowerTest, BuildingResetsTheBallTheCameraAndTheTidyPass) {
  // These fields are set to other values first, so the checks show that building resets them.
  app.combo = 7;
  app.scanRow = 3;
  app.player[2] = 17;
  vt_sim_BuildTower(app, 1, 1, 0, false);
  EXPECT_EQ(app.combo, 0);
  EXPECT_EQ(app.introTimer, 120);
  EXPECT_EQ(app.scanRow, 5120);
  const float ball[][2] = {{1, 8}, {2, 5117}, {3, 0}, {4, 0}, {7, 5117}, {10, 1}};
  for (const auto& field : ball) {
    EXPECT_EQ(app.player[static_cast<int>(field[0])], field[1]) << field[0];
  }
  EXPECT_EQ(app.cameraY, 163744);
  EXPECT_EQ(app.cameraTargetY, 163744);
}

// Columns 0 and 15 are walls on every row, row 0 is the top, rows 5118 to 5120 are the floor, and
// row 5117 is empty between the walls for the ball to start on.
TEST_F(TowerTest, WallsTopRowFloorAndStartRow) {
  for (const TowerId& id : Towers) {
    SCOPED_TRACE(testing::Message() << "mode " << id.mode << " level " << id.level);
    vt_sim_BuildTower(app, id.mode, id.level, id.clock, false);
    for (int r = 0; r <= 5120; ++r) {
      ASSERT_EQ(Cell(r, 0), Block) << r;
      ASSERT_EQ(Cell(r, 15), Block) << r;
    }
    for (int c = 0; c < Columns; ++c) {
      EXPECT_EQ(Cell(0, c), Block) << c;
      for (int r = 5118; r <= 5120; ++r) {
        EXPECT_EQ(Cell(r, c), Block) << r << "," << c;
      }
      if (c > 0 && c < 15) {
        EXPECT_EQ(Cell(5117, c), Empty) << c;
      }
    }
  }
}

TEST_F(TowerTest, NothingIsGeneratedBelowItsLowestRow) {
  for (const TowerId& id : Towers) {
    SCOPED_TRACE(testing::Message() << "mode " << id.mode << " level " << id.level);
    vt_sim_BuildTower(app, id.mode, id.level, id.clock, false);
    int spikes[2] = {0, 0}, gems = 0;
    for (int r = 0; r <= 5120; ++r) {
      for (int c = 1; c < 15; ++c) {
        float v = Cell(r, c);
        // Besides Empty, Block and Gem, every value must fall in one of two spike ranges, [2, 4.9)
        // or [5, 7.9); each kind has its own lowest allowed row.
        bool first = v >= 2 && v < 4.9f, second = v >= 5 && v < 7.9f;
        ASSERT_TRUE(v == Empty || v == Block || v == Gem || first || second) << v;
        spikes[0] += first;
        spikes[1] += second;
        gems += v == Gem;
        if (first) {
          ASSERT_LE(r, 5079);
        }
        if (second) {
          ASSERT_LE(r, 4999);
        }
        if (v == Gem) {
          ASSERT_LE(r, 5099);
        }
      }
    }
    // The lower bounds only show that each kind is generated at all in every tower.
    EXPECT_GT(spikes[0], 100);
    EXPECT_GT(spikes[1], 50);
    EXPECT_GT(gems, 100);
    // Below row 5109 blocks inside the walls are ledges only, and from row
    // 5101 every ledge starts at column 1: a run of 2 to 4 from the left wall.
    for (int r = 5110; r <= 5116; ++r) {
      int run = 0;
      while (run < 14 && Cell(r, 1 + run) == Block) ++run;
      for (int c = 1 + run; c < 15; ++c) {
        EXPECT_EQ(Cell(r, c), Empty) << r << "," << c;
      }
      bool ledgeRow = r == 5113 || r == 5115;
      // Rows 5113 and 5115 must hold a ledge; any other row with a run must hold one of 2 to 4
      // blocks, while 5114 and 5116 hold none.
      if (ledgeRow || run > 0) {
        EXPECT_TRUE(run >= 2 && run <= 4) << r;
      }
      if (r == 5114 || r == 5116) {
        EXPECT_EQ(run, 0) << r;
      }
    }
  }
}

TEST_F(TowerTest, LedgesStopAtColumnThirteen) {
  // Column 14 only ever holds loose blocks (1 in 32), while ledges reach
  // columns up to 13 often.
  int column13 = 0, column14 = 0, rows = 0;
  for (const TowerId& id : Towers) {
    vt_sim_BuildTower(app, id.mode, id.level, id.clock, false);
    for (int r = 1; r <= 5109; ++r, ++rows) {
      column13 += Cell(r, 13) == Block;
      column14 += Cell(r, 14) == Block;
    }
  }
  // Loose blocks in column 14 are counted as about 1 in 32; six towers of 5109 rows give 30654
  // rows, an expected 958 with a tolerance of about 124, four standard deviations.
  EXPECT_NEAR(column14, rows / 32.0, 4 * std::sqrt(rows / 32.0));
  EXPECT_GT(column13, 2 * column14);
}

TEST_F(TowerTest, TheTidyPassTurnsCrowdedSpikesIntoGemsAndMarksBlocksUnderBlocks) {
  struct Case {
    const char* name;
    int row1, column1, row2, column2;  // two spikes
    bool firstBecomesGem, secondBecomesGem;
  };
  // The first spike is the lower one, or the left one in the same row.
  const Case cases[] = {
      {"straight above", 100, 5, 97, 5, true, false},     {"3 up and 4 across", 100, 5, 97, 9, true, false},
      {"4 up", 100, 5, 96, 5, false, false},              {"5 across", 100, 5, 98, 10, false, false},
      {"same row", 100, 5, 100, 9, true, false},          {"same row, far", 100, 5, 100, 10, false, false},
      {"above, at the wall side", 100, 3, 98, 1, true, false}};
  // The crowded window is 3 rows up and 4 columns either side: 3 up and 4 across turns the lower
  // spike into a gem, while 4 up or 5 across do not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Walls are cleared too, so only the cells this case places can count as neighbours.
    for (float& v : app.cells) v = Empty;
    app.cells[CellIndex(c.row1, c.column1)] = 2.5f;
    app.cells[CellIndex(c.row2, c.column2)] = 6.25f;
    app.scanRow = 5120;
    while (app.scanRow > 1) app.p_TidyRow();
    EXPECT_EQ(Cell(c.row1, c.column1), c.firstBecomesGem ? Gem : 2.5f);
    EXPECT_EQ(Cell(c.row2, c.column2), c.secondBecomesGem ? Gem : 6.25f);
  }
  // A gem is no neighbour; a stack of three blocks keeps its top block.
  for (float& v : app.cells) v = Empty;
  // A spike with a gem right above it stays a spike; of the stack at rows 60 to 62 only the two
  // covered blocks are marked, and the lone block at 70 is not.
  app.cells[CellIndex(50, 7)] = 3;
  app.cells[CellIndex(49, 7)] = Gem;
  for (int r = 60; r <= 62; ++r) app.cells[CellIndex(r, 4)] = Block;
  app.cells[CellIndex(70, 4)] = Block;
  app.scanRow = 5120;
  while (app.scanRow > 1) app.p_TidyRow();
  EXPECT_EQ(Cell(50, 7), 3);
  EXPECT_EQ(Cell(60, 4), Block);
  EXPECT_EQ(Cell(61, 4), BlockUnderBlock);
  EXPECT_EQ(Cell(62, 4), BlockUnderBlock);
  EXPECT_EQ(Cell(70, 4), Block);
}

TEST_F(TowerTest, AfterTheTidyPassNoSpikesAreCrowdedAndEveryCoveredBlockIsMarked) {
  for (const TowerId& id : Towers) {
    SCOPED_TRACE(testing::Message() << "mode " << id.mode << " level " << id.level);
    vt_sim_BuildTower(app, id.mode, id.level, id.clock, true);
    EXPECT_EQ(app.scanRow, 1);
    for (int r = 2; r <= 5120; ++r) {
      for (int c = 0; c < Columns; ++c) {
        float v = Cell(r, c);
        // A block is covered when the cell above is a block of either kind, and its value must
        // match that.
        bool covered = Cell(r - 1, c) == Block || Cell(r - 1, c) == BlockUnderBlock;
        if (v == Block || v == BlockUnderBlock) {
          ASSERT_EQ(v, covered ? BlockUnderBlock : Block) << r << "," << c;
        }
        if (!vt_tower::IsSpike(v)) continue;
        // The window is seen from the lower spike: rows r-3 to r, columns c±4 clipped to 1..14,
        // skipping row 0 and the spike itself.
        for (int j = r - 3; j <= r; ++j) {
          for (int k = std::max(1, c - 4); k <= std::min(14, c + 4); ++k) {
            if (j >= 1 && (j != r || k != c)) {
              ASSERT_FALSE(vt_tower::IsSpike(Cell(j, k))) << r << "," << c;
            }
          }
        }
      }
    }
    // Rows 0 and 1 are never tidied.
    EXPECT_EQ(Cell(1, 0), Block);
    // Row 1 is not tidied, so its wall cell stays Block under the top row, while row 2's wall
    // cell, covered by it, is marked.
    EXPECT_EQ(Cell(2, 0), BlockUnderBlock);
  }
}

}  // namespace
