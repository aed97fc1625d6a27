// The play screen: one update of the ball and its rules, drawn as it goes,
// then the in-game pause handling and the game-over panel.

#include <algorithm>
#include <cmath>

#include "audio/sound.h"
#include "game/core/actions.h"
#include "game/core/angles.h"
#include "game/core/asset_slots.h"
#include "game/core/ball.h"
#include "game/core/my_app.h"
#include "game/core/tower.h"
#include "base/random.h"
#include "music/zelk_player.h"

namespace {

using namespace vt_tower;

constexpr int DustColour = 4;
constexpr int SparkColour = 3;
constexpr int GemSparks = 17;
constexpr int TrailPoints = 50;
// The intro countdown stops here.
constexpr int IntroEnd = -60;

// Sizes of the play area for this update.
struct Layout {
  float cell = 0;       // L: the size of one cell in virtual pixels
  float areaHeight = 0; // B: height of the play area
  float panelX = 0, panelY = 0;
  float centreX = 0, centreY = 0;  // where the big messages go
};

// What one update of p_Game computes and later steps read.
struct PlayStep {
  float cameraStep = 0;  // how far the camera climbed this update
  Layout layout;
  int ground = 0;
  bool bounced = false;
  // Rows drawn and tested, around the ball's row before it moves.
  int firstRow = 0, lastRow = 0;
};

Layout MakeLayout(const c_MyApp& app) {
  Layout out;
  float w = vt_Brakkel_jscrw, h = vt_Brakkel_jscrh, panel = app.panelWidth;
  if (app.landscape) {
    out.cell = static_cast<float>(static_cast<int>(w - panel)) / 16;
    out.areaHeight = h;
    out.panelX = static_cast<float>(static_cast<int>(w - panel));
    out.panelY = static_cast<float>(static_cast<int>(-vt_Brakkel_overscan));
    out.centreX = static_cast<float>(static_cast<int>((w - panel) / 2));
    out.centreY = static_cast<float>(static_cast<int>(h / 2));
  } else {
    out.cell = static_cast<float>(static_cast<int>(w)) / 16;
    out.areaHeight = h - panel;
    out.panelX = static_cast<float>(static_cast<int>(-vt_Brakkel_overscan));
    out.panelY = static_cast<float>(static_cast<int>(h - panel));
    out.centreX = static_cast<float>(static_cast<int>(w / 2));
    out.centreY = static_cast<float>(static_cast<int>((h - panel) / 2));
  }
  return out;
}

void DrawState(c_MyApp& app, float size, float red, float green, float blue, float alphaValue) {
  app.p_SetSize(size);
  app.rotation = 0;
  app.p_SetCol(red, green, blue, alphaValue);
}

void StopLevelMusic(c_MyApp& app) {
  vt_audio_StopMusic();
  app.musicStreamPlaying = 0;
}

// The ball's position in the world: its screen position of this update plus
// the camera.
float BallWorldX(const c_MyApp& app) { return app.player[vt_ball::ScreenX] + app.cameraX; }
float BallWorldY(const c_MyApp& app) { return app.player[vt_ball::ScreenY] + app.cameraY; }

// Green dust thrown up around the ball's feet; each particle draws its angle,
// its kind and its sideways spread, in that order.
void ThrowDust(c_MyApp& app, int count, float cell) {
  for (int i = 0; i < count; ++i) {
    float angle = static_cast<float>(vt_random_Rnd2(-45, 45));
    int kind = static_cast<int>(vt_random_Rnd2(1, 2.9f));
    float x = BallWorldX(app) + static_cast<float>(vt_random_Rnd2(-cell / 4, cell / 4));
    app.p_ThrowParticle(x, BallWorldY(app) + cell / 2, kind, DustColour, angle, vt_Brakkel_Missing);
  }
}

bool BallMoves(const c_MyApp& app) { return app.paused == 0 && app.dead == 0 && app.introTimer <= 0; }

// The backdrop scrolls at a quarter of the camera's speed and repeats every
// 1024 pixels.
void DrawBackground(c_MyApp& app) {
  app.p_CLS2D(0, 0, 80, 1);
  DrawState(app, 4, 255, 255, 255, 1);
  float t = std::fmod(app.cameraY * 0.25f, 1024.0f);
  float x = vt_Brakkel_jscrw / 2;
  float y = vt_Brakkel_jscrw / 2 + 1024 - t;
  app.p_DrawImg(vt_assets::BackdropSlot, x, y, 0);
  app.p_DrawImg(vt_assets::BackdropSlot, x, y - 1024, 0);
  DrawState(app, 1, 255, 255, 255, app.alpha);
}

// The camera eases toward the targets of the previous update; during the
// intro it holds still on them. Returns the vertical step.
float MoveCamera(c_MyApp& app) {
  float step = 0;
  if (app.introTimer > 0) {
    app.cameraY = app.cameraTargetY;
  } else {
    step = (app.cameraY - app.cameraTargetY) / 8;
    app.cameraY = app.cameraY - step;
  }
  app.cameraX = app.cameraX - (app.cameraX - app.cameraTargetX) / 8;
  return step;
}

// Above the top of the tower the next one is built; the ball waits on its
// start row until it is seen in the play area again.
void EnterNextTowerWhenAbove(c_MyApp& app) {
  if (!vt_ball_LeftTower(app.player[vt_ball::Row])) return;
  app.level = app.level + 1;
  app.p_BuildLevel();
  app.player[vt_ball::Entering] = 1;
  StopLevelMusic(app);
}

// Keeps the best height at 85% of the play area's height from its top.
void AimCamera(c_MyApp& app, const Layout& layout) {
  float panelHeight = app.landscape ? 0.0f : static_cast<float>(static_cast<int>(app.panelWidth));
  app.cameraTargetX = -layout.cell / 2;
  app.cameraTargetY = layout.cell * app.player[vt_ball::Best] - (vt_Brakkel_jscrh - panelHeight) * 0.85f;
}

// Rows within this distance of the ball are drawn and tested.
constexpr int RowsAroundBall = 32;

void ChooseRows(const c_MyApp& app, PlayStep& step) {
  float row = app.player[vt_ball::Row];
  step.firstRow = std::max(0, static_cast<int>(row - RowsAroundBall));
  step.lastRow = std::min(BottomRow, static_cast<int>(row + RowsAroundBall));
}

void MoveBall(c_MyApp& app, PlayStep& step) {
  if (!BallMoves(app)) return;
  if (!vt_ball_Fall(app.player[vt_ball::Row], app.player[vt_ball::Speed])) return;
  step.bounced = true;
  ThrowDust(app, 4, step.layout.cell);
  app.combo = 0;
  app.p_PlaySFX(vt_assets::BounceSound, 0.9f, 1, 0);
}

void TouchSpike(c_MyApp& app) {
  if (app.dead != 0) return;
  app.dead = 1;
  app.p_PlaySFX(vt_assets::SpikeSound, 1, 1, 0);
  app.p_PlaySFX(vt_assets::DeathSound, 1, 1, 0);
  StopLevelMusic(app);
}

void TakeGem(c_MyApp& app, int row, int column, float worldX, float worldY) {
  app.combo = app.combo + 1;
  app.p_Gimme(5 * app.combo, worldX, worldY - 64);
  app.p_PlaySFX(vt_assets::GemSound, 1, 1, 0);
  app.cells[CellIndex(row, column)] = Empty;
  for (int i = 0; i < GemSparks; ++i) {
    int kind = static_cast<int>(vt_random_Rnd2(1, 2.9f));
    app.p_ThrowParticle(worldX, worldY, kind, SparkColour, vt_Brakkel_Missing, vt_Brakkel_Missing);
  }
}

// Draws the cells around the ball, column by column, and lets the ball touch
// the ones it overlaps: spikes kill, gems are collected.
void DrawTower(c_MyApp& app, const PlayStep& step) {
  float cell = step.layout.cell;
  float tile = cell / 32;
  float ballX = app.player[vt_ball::ScreenX], ballY = app.player[vt_ball::ScreenY];
  DrawState(app, tile, 255, 255, 255, 1);
  for (int c = 0; c < Columns; ++c) {
    for (int r = step.firstRow; r <= step.lastRow; ++r) {
      float v = app.cells[CellIndex(r, c)];
      float worldX = cell * c, worldY = cell * r;
      float x = worldX - app.cameraX, y = worldY - app.cameraY;
      if (r == BottomRow || !(y > -2 * cell && y < vt_Brakkel_jscrh + 2 * cell) || !(v > 0)) continue;
      if (v == Gem) {
        double angle = vt_angles_Radians(17.0 * r + 12.0 * c + app.gemPhase);
        app.p_SetSize(static_cast<float>(std::fabs(std::sin(angle))) * tile, tile);
      }
      app.p_DrawImg(vt_assets::TilesSlot, x, y, v - 1);
      if (std::fabs(x - ballX) < vt_ball::ContactReach * cell && std::fabs(y - ballY) < vt_ball::ContactReach * cell) {
        if (IsSpike(v)) TouchSpike(app);
        else if (v == Gem) TakeGem(app, r, c, worldX, worldY);
      }
      if (v == Gem) app.p_SetSize(tile);
    }
  }
}

// A falling ball bounces off solid ground. A landing above the best height
// extends the chain and scores it; any other landing breaks the chain.
void LandOnLedge(c_MyApp& app, PlayStep& step) {
  float& row = app.player[vt_ball::Row];
  float& speed = app.player[vt_ball::Speed];
  if (!vt_ball_Lands(row, speed, step.ground) || app.dead != 0) return;
  speed = vt_ball::TakeOffSpeed;
  app.combo = app.combo + 1;
  int dust;
  if (row >= app.player[vt_ball::Best]) {
    if (app.combo > 1) app.p_PlaySFX(vt_assets::ChainLostSound, 1, 1, 0);
    app.combo = 0;
    dust = 3;
  } else {
    dust = std::min(app.combo / 2 + 3, 24);
  }
  float cell = step.layout.cell;
  ThrowDust(app, dust + 1, cell);
  if (app.combo > 0) {
    float side = app.player[vt_ball::Column] > 7 ? -32.0f : 32.0f;  // the side facing the middle
    float x = static_cast<float>(static_cast<int>(BallWorldX(app) + side));
    app.p_Gimme(app.combo, x, app.player[vt_ball::ScreenY] - 32 + app.cameraY);
  }
  float pitch = std::clamp((app.combo + 40) / 50.0f, 0.8f, 2.0f);
  app.p_PlaySFX(vt_assets::BounceSound, pitch, 1, 0);
  row = std::floor(row);
  step.bounced = true;
}

void Steer(c_MyApp& app) {
  float& offset = app.player[vt_ball::Offset];
  if (BallMoves(app)) offset = offset + app.steer * vt_ball::SteerRate;
  vt_ball_KeepInside(app.player[vt_ball::Column], offset);
}

// The older points move down the trail; every third one is drawn, fainter the
// older it is.
void DrawTrail(c_MyApp& app, float tile) {
  DrawState(app, tile, 255, 255, 255, app.alpha);
  for (int i = 0; i < TrailPoints - 1; ++i) {
    app.trail[2 * i] = app.trail[2 * i + 2];
    app.trail[2 * i + 1] = app.trail[2 * i + 3];
    if (i % 3 != 0) continue;
    app.p_Alpha(i / 80.0f);
    app.p_DrawImg(vt_assets::TilesSlot, app.trail[2 * i] - app.cameraX, app.trail[2 * i + 1] - app.cameraY, 0);
  }
}

void DrawBall(c_MyApp& app) {
  app.p_Alpha(1);
  app.p_DrawImg(vt_assets::TilesSlot, app.player[vt_ball::ScreenX], app.player[vt_ball::ScreenY], 0);
  app.trail[2 * (TrailPoints - 1)] = BallWorldX(app);
  app.trail[2 * (TrailPoints - 1) + 1] = BallWorldY(app);
}

void CountDownIntro(c_MyApp& app) {
  if (app.introTimer < IntroEnd + 1) return;
  app.introTimer = app.introTimer - 1;
  if (app.introTimer == 2) app.p_PlayTune("Zirevuvi", 1);
}

// A ball seen in the play area once dies when it falls 32 pixels below it.
// The black panel covers everything beside the play area.
void DrawPanelAndFall(c_MyApp& app, const Layout& layout) {
  DrawState(app, 1, 0, 0, 0, 1);
  float y = app.player[vt_ball::ScreenY];
  float& entering = app.player[vt_ball::Entering];
  float bottom = layout.areaHeight + 32;
  if (y > bottom && entering == 0 && app.dead == 0) {
    app.dead = 1;
    app.p_PlaySFX(vt_assets::DeathSound, 1, 1, 0);
    StopLevelMusic(app);
  }
  if (y > -32 && y < bottom && entering == 1) entering = 0;
  float margin = 2 * vt_Brakkel_overscan;
  app.p_Rect(layout.panelX, layout.panelY, vt_Brakkel_jscrw + margin, vt_Brakkel_jscrh + margin);
}

// The counter on screen runs toward the score by a sixth of the gap, and jumps
// the last few points.
void ShowScore(c_MyApp& app) {
  int gap = app.shownScore - app.score;
  int next = app.shownScore - gap / 6;
  app.shownScore = std::abs(next - app.score) >= 6 ? next : app.score;
  if (app.hudHidden != 0) return;
  DrawState(app, 2, 100, 255, 100, 0.8f);
  // Laid out in a fixed buffer: a frame of play allocates nothing.
  c_TextBuffer digits;
  digits.AppendRight(app.shownScore, 8, "0");
  app.p_Text(vt_Brakkel_jscrw - app.panelWidth / 2, 32, digits, 1, 1);
}

void ShowIntroMessage(c_MyApp& app, const Layout& layout) {
  DrawState(app, 3, 255, 255, 255, 1);
  if (app.introTimer >= 11 && app.introTimer <= 79) app.p_Text(layout.centreX, layout.centreY, "READY!", 1, 1);
  if (app.introTimer >= -19 && app.introTimer <= 10) app.p_Text(layout.centreX, layout.centreY, "BOUNCE!", 1, 1);
}

}  // namespace

int c_MyApp::p_Game() {
  PlayStep step;
  DrawBackground(*this);
  step.cameraStep = MoveCamera(*this);
  EnterNextTowerWhenAbove(*this);
  p_TidyRow();
  p_AnalogueControl();
  DrawState(*this, 1, 255, 255, 255, 1);
  p_DoStars(0, step.cameraStep * 0.75f + 0.25f);

  step.layout = MakeLayout(*this);
  AimCamera(*this, step.layout);
  ChooseRows(*this, step);
  MoveBall(*this, step);
  step.ground = vt_ball_Ground(cells, player[vt_ball::Column], player[vt_ball::Row], player[vt_ball::Offset]);
  float cell = step.layout.cell;
  player[vt_ball::ScreenX] = cell * (player[vt_ball::Column] + player[vt_ball::Offset]) - cameraX;
  player[vt_ball::ScreenY] = cell * player[vt_ball::Row] - cameraY;
  DrawTower(*this, step);
  gemPhase = std::fmod(gemPhase + 4, 360.0f);
  LandOnLedge(*this, step);
  if (step.bounced && player[vt_ball::Row] < player[vt_ball::Best]) player[vt_ball::Best] = player[vt_ball::Row];
  Steer(*this);

  DrawTrail(*this, cell / 32);
  DrawBall(*this);
  p_DoParticles();
  CountDownIntro(*this);
  DrawPanelAndFall(*this, step.layout);
  ShowScore(*this);
  ShowIntroMessage(*this, step.layout);
  return 0;
}

int c_MyApp::p_InGame() {
  p_ResetDraw();
  menuSlide = -32;
  bool pauseHeld = false;
  for (int p = 0; p < vt_actions::Players; ++p) {
    if (p_PlayKey(vt_actions::Back, 1, p) != 0 ||
        (vt_Brakkel_isOuya == 1 && p_PlayKey(vt_actions::ButtonD, 1, p) != 0)) {
      pauseHeld = true;
    }
  }
  if (pauseHeld && paused == 0 && keyLatch == 0) {
    keyLatch = 1;
    paused = pauseOpen = 1;
    pauseCursor = 0;
    p_PlaySFX(vt_assets::ConfirmSound, 1, 0.5f, 0);
  }
  if (hudHidden == 0 && p_Button(vt_assets::IconsSlot, 16, 16, 0) != 0 && paused == 0) {
    paused = pauseOpen = touchLatch = 1;
    pauseCursor = 0;
    p_PlaySFX(vt_assets::ConfirmSound, 1, 0.5f, 0);
  }
  return 0;
}

const String& c_MyApp::p_MyNth() {
  static const String ranks[] = {"", "1st!", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th"};
  const int best = (gameMode - 1) * ScoresPerList;
  loopIndex = 0;
  for (int k = 1; k <= ScoresPerList; ++k) {
    if (score >= scores[best + k - 1]) {
      loopIndex = k;
      break;
    }
  }
  return ranks[loopIndex];
}

namespace {

// The panel slides in with "GAME" and "OVER" and, when the score made the
// best ten, the place it took.
void DrawGameOverPanel(c_MyApp& app) {
  float w = vt_Brakkel_jscrw, h = vt_Brakkel_jscrh;
  DrawState(app, 1, 0, 0, 0, std::min(app.gameOverTimer / 40.0f, 0.7f));
  app.p_Rect(-1, -1, w + 2, h + 2);
  int bar = std::min(app.gameOverTimer * 12, static_cast<int>(h * 0.45f));
  DrawState(app, 1, 255, 255, 0, 0.5f);
  app.p_Rect(-1, h * 0.45f - 8, 2.0f * bar, 16);
  app.p_SetCol(255, 128, 0);
  app.p_Rect(w - 2.0f * bar, h * 0.55f - 8, 2.0f * bar + 1, 16);
  DrawState(app, 4, 255, 180, 180, 1);
  app.p_Text(w * 0.35f, static_cast<float>(bar), "GAME", 1, 1);
  app.p_Text(w * 0.65f, h - bar, "OVER", 1, 1);
  app.p_MyNth();
  if (app.loopIndex <= 0) return;
  DrawState(app, 1, 0, 125, 255, 0.5f);
  app.p_Rect(w * 0.35f, h - bar / 1.5f - 16, w * 0.3f, 32);
  DrawState(app, 2, 100, 255, 100, 1);
  c_TextBuffer text;
  text.Append("New Highscore\\n           ").Append(app.p_MyNth());
  app.p_Text(w * 0.5f, h - bar / 1.5f, text, 0.5f, 2);
}

}  // namespace

int c_MyApp::p_GameOver() {
  if (gameOverTimer > 0) DrawGameOverPanel(*this);
  if (screen == ScreenPlay) {
    gameOverTimer = gameOverTimer + 1;
    if (gameOverTimer == 90) {
      screen = ScreenBackToMenu;
      gameOverTimer = 75;
      if (vt_Brakkel_HasMusic == 1) music->p_Zelk_Stop(1);
      if (vt_Brakkel_HasMusicStream == 1) StopLevelMusic(*this);
    }
  }
  if (screen < ScreenPlay) gameOverTimer = std::max(gameOverTimer - 2, 0);
  return 0;
}
