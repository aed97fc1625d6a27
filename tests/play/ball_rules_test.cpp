// The ball's rules in a running game: bounces, landings, chains, gems,
// spikes, falling out of view, the walls, the top of the tower and the intro.
#include <algorithm>
#include <cmath>

#include "input/key_codes.h"
#include "tests/play/play_fixture.h"

namespace {

using vt_ball::Best;
using vt_ball::Column;
using vt_ball::Offset;
using vt_ball::Row;
using vt_ball::Speed;

// Counts a slot as played if it appears at least once among the started sounds, so a sound started
// twice in one stretch still reads as true.
bool Has(const std::vector<int>& sounds, int slot) { return std::find(sounds.begin(), sounds.end(), slot) != sounds.end(); }

// Rows count downward, so the second ledge at 5001 - rowsUp lies above the one the ball rests on,
// and the ball rests at the whole row above a ledge.
TEST_F(PlayTest, ABounceRisesFourAndAHalfRowsSoALedgeFourRowsUpIsReachableAndFiveIsNot) {
  StartGame();
  for (int rowsUp : {4, 5}) {
    SCOPED_TRACE(rowsUp);
    ClearTower();
    Ledge(5001, 5, 7);
    Ledge(5001 - rowsUp, 5, 7);
    PlaceBall(6, 5000);
    float highest = 5000;
    // The loop ends as soon as Best leaves 5000, meaning the ball landed higher; the 60-update cap
    // ends the unreachable case, where Best never changes.
    for (int i = 0; i < 60 && Ball(Best) == 5000; ++i) {
      Update();
      // With rows growing downward, the smallest row seen is the peak of the bounce.
      highest = std::min(highest, Ball(Row));
    }
    if (rowsUp == 4) {
      // Worked case: the ledge at 4997 gives a resting row of 4996, and the peak 5000 - 4.5 =
      // 4995.5 clears it; for five rows up the resting row would be 4995, which that peak never
      // passes.
      EXPECT_NEAR(highest, 5000 - 4.5f, 1e-3);
      EXPECT_EQ(Ball(Best), 4996);
    } else {
      EXPECT_EQ(Ball(Best), 5000) << "out of reach";
    }
  }
}

TEST_F(PlayTest, AFallingBallNeverMissesALedgeAndNeverFallsFasterThanTheLimit) {
  StartGame();
  // Starting rows with different fractions make the fall meet the ledge at different points of its
  // steps, so no step size can jump over the solid row.
  for (float start : {4980.0f, 4980.1f, 4980.29f, 4980.35f, 4980.5f, 4980.77f, 4980.99f}) {
    SCOPED_TRACE(start);
    ClearTower();
    Ledge(5001, 4, 8);
    PlaceBall(6, start, 0, 5000);  // the camera watches the ledge, so the fall is in view
    float fastest = 0;
    // A positive Speed is a fall; the loop ends on the update that bounces the ball and turns
    // Speed negative.
    while (Ball(Speed) >= 0) {
      Update();
      ASSERT_LE(Ball(Row), 5000.35f) << "fell through the ledge";
      fastest = std::max(fastest, Ball(Speed));
    }
    // The highest positive speed is the fastest fall seen over the whole drop.
    EXPECT_LE(fastest, 0.3f);
    EXPECT_EQ(Ball(Row), 5000) << "rests at the whole row above the solid cell";
    EXPECT_EQ(App().dead, 0);
  }
}

TEST_F(PlayTest, ProgressBouncesBuildTheChainAndLandingAgainBreaksItWithTheChainLostSound) {
  StartGame();
  ClearTower();
  // Ledges at rows 5001, 4998, 4995 and 4992 give resting rows 5000, 4997, 4994 and 4991, three
  // rows apart and each within one bounce.
  for (int row = 5001; row >= 4992; row -= 3) Ledge(row, 5, 7);
  PlaceBall(6, 5000);
  struct Landing {
    int row, combo, score;
    bool chainLost;
  };
  // The first landing is where the ball already is; then three climbs score
  // 1, 2 and 3; the top ledge cannot be left, and landing on it again breaks
  // the chain of 3 with the chain-lost sound.
  const Landing expected[] = {{5000, 0, 0, false}, {4997, 1, 1, false}, {4994, 2, 3, false},
                              {4991, 3, 6, false}, {4991, 0, 6, true}};
  for (const Landing& landing : expected) {
    SCOPED_TRACE(landing.row);
    int voice = App().sfxVoice;
    // Each landing is found by the update that sets the take-off speed; the do-while runs at least
    // one update, so a ball already at that speed is not counted twice.
    do {
      Update();
    } while (Ball(Speed) != vt_ball::TakeOffSpeed);
    // Only the sounds started since this landing's voice count was read, so each landing is
    // checked on its own sounds.
    std::vector<int> sounds = SoundsSince(voice);
    EXPECT_EQ(Ball(Row), landing.row);
    EXPECT_EQ(App().combo, landing.combo);
    EXPECT_EQ(App().score, landing.score);
    EXPECT_TRUE(Has(sounds, Bounce));
    EXPECT_EQ(Has(sounds, ChainLost), landing.chainLost);
  }
  // Best keeps the highest row reached even after the chain is broken.
  EXPECT_EQ(Ball(Best), 4991);
}

TEST_F(PlayTest, AGemTakenAtChainFourGivesTwentyFivePoints) {
  StartGame();
  ClearTower();
  Ledge(5001, 5, 7);
  // The gem sits two rows above the ball's column, in the path of its next rise.
  Put(4998, 6, vt_tower::Gem);
  PlaceBall(6, 5000, vt_ball::TakeOffSpeed);
  App().combo = 4;
  int voice = App().sfxVoice;
  while (App().score == 0 && Ball(Speed) < 0) Update();
  EXPECT_EQ(App().score, 25);
  EXPECT_EQ(App().combo, 5);
  EXPECT_EQ(App().cells[vt_tower::CellIndex(4998, 6)], vt_tower::Empty) << "the gem is taken";
  EXPECT_TRUE(Has(SoundsSince(voice), Gem));
}

TEST_F(PlayTest, SpikesKillOnTheWayUpAndDownAndSoDoesFallingOutOfView) {
  struct Case {
    const char* name;
    int spikeRow;  // 0: no spike
    int ledgeRow;  // 0: nothing under the ball down to the floor
    float startRow, startSpeed;
    bool rising;  // the ball is on its way up when it dies
  };
  const Case cases[] = {{"spike above", 4997, 5001, 5000, vt_ball::TakeOffSpeed, true},
                        {"spike below", 4999, 5001, 4995, 0, false},
                        {"nothing below", 0, 0, 4990, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartGame();
    ClearTower();
    if (c.spikeRow != 0) Put(c.spikeRow, 6, 3.5f);
    if (c.ledgeRow != 0) Ledge(c.ledgeRow, 5, 7);
    PlaceBall(6, c.startRow, c.startSpeed, 5000);
    // A tune is started so the test can check that death stops it.
    App().p_PlayTune("Zirevuvi", 1);
    int voice = App().sfxVoice;
    float speed = 0;
    // Speed is read before each update, so after the loop it holds the speed going into the update
    // that killed the ball; negative means it was rising.
    for (int i = 0; i < 200 && App().dead == 0; ++i) {
      speed = Ball(Speed);
      Update();
    }
    ASSERT_EQ(App().dead, 1);
    EXPECT_EQ(speed < 0, c.rising);
    std::vector<int> sounds = SoundsSince(voice);
    EXPECT_EQ(Has(sounds, Spike), c.spikeRow != 0);
    EXPECT_TRUE(Has(sounds, Death));
    EXPECT_EQ(App().musicStreamPlaying, 0);
    if (c.spikeRow == 0) {
      // Dead once more than 32 pixels below the play area.
      EXPECT_GT(Cell * Ball(Row) - App().cameraY, Area + 32);
      EXPECT_LT(Cell * (Ball(Row) - 0.3f) - App().cameraY, Area + 32);
    }
    // Five more updates leave the dead ball's row unchanged.
    float row = Ball(Row);
    Update(5);
    EXPECT_EQ(Ball(Row), row) << "a dead ball stays where it died";
  }
}

TEST_F(PlayTest, SteeringStopsAFifthOfACellFromEitherWallAndKeepsItsOffsetWithoutSteering) {
  struct Case {
    int column, key;
    float limit;
  };
  // Key 37 pushes the ball in column 1 toward the left wall and 39 the ball in column 14 toward
  // the right, so each offset ends at a fifth of a cell on the wall side.
  for (const Case& c : {Case{1, 37, -0.2f}, Case{14, 39, 0.2f}}) {
    SCOPED_TRACE(c.column);
    StartGame();
    ClearTower();
    Ledge(5001, 1, 14);
    PlaceBall(static_cast<float>(c.column), 5000);
    game->KeyDown(c.key);
    Update(20);
    EXPECT_EQ(Ball(Column), c.column);
    EXPECT_FLOAT_EQ(Ball(Offset), c.limit);
    game->KeyUp(c.key);
    // With the key released, 20 more updates must leave the offset exactly where steering stopped
    // it.
    Update(20);
    EXPECT_FLOAT_EQ(Ball(Offset), c.limit) << "no friction";
  }
}

TEST_F(PlayTest, SteeringCarriesTheBallAcrossColumns) {
  StartGame();
  ClearTower();
  Ledge(5001, 1, 14);
  PlaceBall(8, 5000);
  game->KeyDown(vt_keys::Right);
  Update(12);
  game->KeyUp(vt_keys::Right);
  Update(10);
  // Ramp 0.15, 0.3, ... 1.0, then 1.0 for five more updates, then back to
  // rest in 0.8, 0.6, 0.4, 0.2: a quarter cell per update at full steer.
  float travel = 0.25f * (0.15f + 0.3f + 0.45f + 0.6f + 0.75f + 0.9f + 6 * 1.0f + 0.8f + 0.6f + 0.4f + 0.2f);
  // Worked sum: 0.25 times 11.15 gives 2.7875, so the ball ends at 10.7875, held as column 11 with
  // offset -0.2125, since the offset stays within half a cell.
  EXPECT_NEAR(Ball(Column) + Ball(Offset), 8 + travel, 1e-4);
  EXPECT_LE(std::fabs(Ball(Offset)), 0.5f);
}

TEST_F(PlayTest, TheIntroHoldsTheBallStartsTheTuneAtTwoAndNeverKills) {
  StartGame();
  c_MyApp& app = App();
  EXPECT_EQ(app.introTimer, 120);
  EXPECT_EQ(app.musicStreamPlaying, 0);
  for (int update = 1; update <= 120; ++update) {
    Update();
    ASSERT_EQ(app.introTimer, 120 - update);
    // The tune starts once the timer is at 2 or below, which is during the last three intro
    // updates.
    ASSERT_EQ(app.musicStreamPlaying, app.introTimer <= 2 ? 1 : 0) << update;
    ASSERT_EQ(Ball(Row), vt_tower::StartRow);
    ASSERT_EQ(app.dead, 0);
  }
  EXPECT_EQ(Ball(vt_ball::Entering), 0) << "seen in the play area";
  EXPECT_EQ(app.scanRow, vt_tower::BottomRow - 120) << "the tidy pass takes one row per update";
  Update();
  // A positive speed here means the ball has begun its fall.
  EXPECT_GT(Ball(Speed), 0) << "starts to fall once the countdown is over";
  Update(100);
  // After the intro the timer would pass -1 and then reach -101 after 100 more updates; it reads
  // -60, so the countdown halts there.
  EXPECT_EQ(app.introTimer, -60) << "the countdown stops";
}

TEST_F(PlayTest, LeavingTheTopPassesThroughBlocksAndTheTopRowAndBuildsTheNextTower) {
  StartGame(1);
  ClearTower();
  // The ledge at row 5 and the block at row 2 sit near the top of the tower, with the ball rising
  // from row 4 through the block and the top row 0.
  Ledge(5, 5, 7);
  Put(2, 6, vt_tower::Block);
  PlaceBall(6, 4, vt_ball::TakeOffSpeed);
  App().p_PlayTune("Zirevuvi", 1);
  float highest = 4;
  Update();
  while (Ball(Speed) != vt_ball::TakeOffSpeed) {
    highest = std::min(highest, Ball(Row));
    Update();
  }
  EXPECT_NEAR(highest, -0.5f, 1e-3) << "through the block above and the solid top row";
  EXPECT_EQ(Ball(Row), -1) << "and from its peak onto the top row";
  // Up to 60 updates are allowed for the ball to leave the top and the next level to start.
  for (int i = 0; i < 60 && App().level == 1; ++i) Update();

  ASSERT_EQ(App().level, 2);
  EXPECT_EQ(App().musicStreamPlaying, 0);
  EXPECT_EQ(Ball(Row), vt_tower::StartRow);
  // The update that built the new tower has already counted the intro timer down once from 120.
  EXPECT_EQ(App().introTimer, 119);
  EXPECT_EQ(App().dead, 0);
  c_MyApp fresh;
  vt_sim_BuildTower(fresh, 1, 2, 0, false);
  fresh.p_TidyRow();  // the update that built it tidied its bottom row
  for (int i = 0; i < vt_tower::Rows * vt_tower::Columns; ++i) {
    ASSERT_EQ(App().cells[i], fresh.cells[i]) << "the tower of level 2, cell " << i;
  }
  while (App().introTimer > 2) Update();
  EXPECT_EQ(App().musicStreamPlaying, 1) << "the tune starts again on the new tower";
  EXPECT_EQ(App().dead, 0);
}

}  // namespace
