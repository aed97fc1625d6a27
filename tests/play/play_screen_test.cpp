// The play screen around the ball: layout and camera, the intro messages, the
// score counter, pausing, and the game-over panel with its return to the menu.
#include <cmath>

#include "tests/game/draw_records.h"
#include "input/key_codes.h"
#include "tests/play/play_fixture.h"

namespace {

using vt_ball::Row;
using vt_ball::Speed;

constexpr int Tiles = 1;
constexpr float Rect = vt_Brakkel_Missing;  // the kind of a plain rectangle

class PlayScreenTest : public PlayTest {
 protected:
  float At(int record, int field) { return DrawRecordAt(App(), record, field); }
  int Records() { return DrawRecordCount(App()); }

  // Records of the given kind and colour (a negative size matches any).
  int Count(float kind, float red, float green, float blue, float size = -1) {
    int n = 0;
    for (int i = 0; i < Records(); ++i) {
      using namespace vt_draw_record;
      if (At(i, Kind) == kind && At(i, Red) == red && At(i, Green) == green && At(i, Blue) == blue &&
          (size < 0 || At(i, Width) == size)) {
        ++n;
      }
    }
    return n;
  }

  void DieOnASpike() {
    ClearTower();
    Ledge(5001, 5, 7);
    Put(4998, 6, 2.5f);
    PlaceBall(6, 5000, vt_ball::TakeOffSpeed);
    while (App().dead == 0) Update();
  }
};

TEST_F(PlayScreenTest, TheLayoutFitsLandscapeAndPortraitWindows) {
  struct Case {
    int width, height;
    float cell, areaHeight, panelX, panelY;
  };
  // 640 by 480 gives a 640 by 480 virtual screen with the panel on the right;
  // 480 by 640 gives 360 by 480 with the panel along the bottom.
  for (const Case& c : {Case{640, 480, 31.25f, 480, 500, 0}, Case{480, 640, 22.5f, 340, 0, 340}}) {
    SCOPED_TRACE(c.width);
    StartGame(2, c.width, c.height);
    Update();
    c_MyApp& app = App();
    EXPECT_FLOAT_EQ(app.cameraTargetX, -c.cell / 2);
    EXPECT_FLOAT_EQ(app.cameraTargetY, c.cell * 5117 - c.areaHeight * 0.85f) << "best height 85% down the area";
    int tiles = 0;
    for (int i = 0; i < Records(); ++i) {
      if (At(i, vt_draw_record::Kind) != Tiles) continue;
      ++tiles;
      EXPECT_FLOAT_EQ(At(i, vt_draw_record::Height), c.cell / 32);
    }
    EXPECT_GT(tiles, 16) << "the floor, the walls and the ball";
    EXPECT_EQ(Count(Rect, 0, 0, 0), 1);
    for (int i = 0; i < Records(); ++i) {
      if (At(i, vt_draw_record::Kind) == Rect && At(i, vt_draw_record::Red) == 0) {
        EXPECT_EQ(At(i, vt_draw_record::X), c.panelX);
        EXPECT_EQ(At(i, vt_draw_record::Y), c.panelY);
      }
    }
    Update(2);
    EXPECT_FLOAT_EQ(app.cameraY, app.cameraTargetY) << "held on the start during the intro";
    EXPECT_FLOAT_EQ(app.player[vt_ball::ScreenY], c.areaHeight * 0.85f);
  }
}

// The rows drawn are the ball's row +-32 taken before the ball moves in the
// update. A ball falling from 5000.9 to 5001.1 draws rows 4968..5032; one
// rising from 5001.1 to 5000.74 draws 4969..5033. With the camera on the row
// under test, its two wall cells show whether it was drawn.
TEST_F(PlayScreenTest, TheRowsDrawnComeFromTheBallsRowBeforeItMoves) {
  struct Case {
    float row, speed;
    int testedRow;
    bool drawn;
  };
  for (const Case& c : {Case{5000.9f, 0.2f, 4968, true}, Case{5000.9f, 0.2f, 5033, false},
                        Case{5001.1f, -0.36f, 5033, true}, Case{5001.1f, -0.36f, 4968, false}}) {
    SCOPED_TRACE(c.testedRow);
    SCOPED_TRACE(c.row);
    StartGame();
    ClearTower();
    PlaceBall(6, c.row, c.speed);
    App().cameraY = App().cameraTargetY = Cell * static_cast<float>(c.testedRow) - Area / 2;
    Update();
    ASSERT_NE(Ball(Row), c.row) << "the ball moved";
    const float y = Cell * static_cast<float>(c.testedRow) - App().cameraY;
    int cells = 0;
    for (int i = 0; i < Records(); ++i) {
      if (At(i, vt_draw_record::Kind) == Tiles && std::fabs(At(i, vt_draw_record::Y) - y) < 0.01f) ++cells;
    }
    EXPECT_EQ(cells, c.drawn ? 2 : 0);
  }
}

TEST_F(PlayScreenTest, ReadyThenBounceDuringTheIntro) {
  StartGame();
  c_MyApp& app = App();
  for (int update = 1; update <= 160; ++update) {
    Update();
    int glyphs = Count(static_cast<float>(app.fontSlot), 255, 255, 255, 3);
    int expected = 0;
    if (app.introTimer >= 11 && app.introTimer <= 79) expected = 6;   // "READY!"
    if (app.introTimer >= -19 && app.introTimer <= 10) expected = 7;  // "BOUNCE!"
    ASSERT_EQ(glyphs, expected) << "timer " << app.introTimer;
  }
}

TEST_F(PlayScreenTest, TheCounterRunsTowardTheScoreByASixthAndJumpsTheLastPoints) {
  StartGame();
  const struct {
    int shown, score, next;
  } cases[] = {{0, 1000, 166}, {1000, 0, 834}, {0, 12, 2}, {0, 6, 6}, {0, 5, 5}, {17, 12, 12}, {400, 400, 400}};
  for (const auto& c : cases) {
    App().shownScore = c.shown;
    App().score = c.score;
    Update();
    EXPECT_EQ(App().shownScore, c.next) << c.shown << " toward " << c.score;
  }
  App().hudHidden = 1;
  Update();
  EXPECT_EQ(Count(static_cast<float>(App().fontSlot), 100, 255, 100), 0) << "hidden with the score display";
  App().hudHidden = 0;
  Update();
  EXPECT_EQ(Count(static_cast<float>(App().fontSlot), 100, 255, 100, 2), 8) << "eight digits";
}

TEST_F(PlayScreenTest, TheBackKeyOrThePauseButtonPausesAndFreezesTheBall) {
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how == 0 ? "back key" : "pause button");
    StartGame();
    ClearTower();
    Ledge(5001, 5, 7);
    PlaceBall(6, 5000, vt_ball::TakeOffSpeed);
    Update(3);
    if (how == 0) {
      game->KeyDown(vt_keys::Escape);
    } else {
      game->MouseDown(16, 16);
    }
    Update();
    c_MyApp& app = App();
    EXPECT_EQ(app.paused, 1);
    EXPECT_EQ(app.pauseOpen, 1);
    EXPECT_EQ(app.pauseCursor, 0);
    EXPECT_EQ(how == 0 ? app.keyLatch : app.touchLatch, 1);
    if (how == 0) {
      game->KeyUp(vt_keys::Escape);
    } else {
      game->MouseUp(16, 16);
    }
    float row = Ball(Row), speed = Ball(Speed);
    Update(10);
    EXPECT_EQ(app.paused, 1);
    EXPECT_EQ(Ball(Row), row);
    EXPECT_EQ(Ball(Speed), speed);
  }
}

TEST_F(PlayScreenTest, GameOverShowsThePanelForNinetyUpdatesThenReturnsToTheMenu) {
  // The best ten of mode 2 all hold 100: 10 makes no place in it, 150 the first.
  for (int score : {10, 150}) {
    SCOPED_TRACE(score);
    StartGame();
    for (int i = 10; i < 20; ++i) App().scores[i] = 100;
    App().score = score;
    DieOnASpike();
    c_MyApp& app = App();
    EXPECT_EQ(app.gameOverTimer, 1) << "counted in the update of the death";
    Update(30);
    EXPECT_EQ(app.gameOverTimer, 31);
    EXPECT_EQ(Count(static_cast<float>(app.fontSlot), 255, 180, 180, 4), 8) << "GAME and OVER";
    EXPECT_EQ(Count(Rect, 255, 255, 0), 1);
    EXPECT_EQ(Count(Rect, 255, 128, 0), 1);
    EXPECT_EQ(Count(Rect, 0, 125, 255), score > 100 ? 1 : 0) << "a new high score";
    Update(58);
    EXPECT_EQ(app.screen, c_MyApp::ScreenPlay);
    Update();
    EXPECT_EQ(app.screen, c_MyApp::ScreenBackToMenu);
    EXPECT_EQ(app.gameOverTimer, 73);
    EXPECT_EQ(app.musicStreamPlaying, 0);
    Update();
    EXPECT_EQ(app.screen, c_MyApp::ScreenMenu);
    EXPECT_EQ(app.gameOverTimer, 71) << "the panel fades out over the menu";
  }
}

}  // namespace
