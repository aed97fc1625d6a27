// The particle pool: free slots, thrown sprites, score numbers, the colour
// table, and their draws from the game's random generator.
#include <cmath>

#include "game/core/asset_slots.h"
#include "tests/controls/game_fixture.h"
#include "base/random.h"

namespace {

// Sprites are drawn from EffectSheet; score digits are drawn from FontSlot.
constexpr int EffectSheet = 96;
constexpr int FontSlot = vt_assets::FontSlot;

class ParticlesTest : public GameFixture {
 protected:
  // A glyph advance of 7 and a line height of 10 make the digit positions in the score test
  // predictable.
  void SetUp() override {
    GameFixture::SetUp();
    app.p_ResetDraw();
    app.fontSlot = FontSlot;
    app.imageInfo[vt_image_info::Index(FontSlot, vt_image_info::GlyphAdvance)] = 7;
    app.imageInfo[vt_image_info::Index(FontSlot, vt_image_info::LineHeight)] = 10;
  }
  // Particles are ten floats apart in the pool, so slot indices step by 10 (2500, 2490 and so on).
  // The tests read [0] as live when nonzero, [1] and [2] as position, [3] and [4] as speed, [5]
  // and [6] as turn and turn speed, [7] as life, [8] as the fourth throw argument and [9] as
  // frame.
  float* Slot(int index) { return app.particles.Data() + index; }
  void Step() {
    app.drawCount = 0;
    app.p_DoParticles();
  }
};

TEST_F(ParticlesTest, FreeSlotsAreTakenFromTheTopOfThePool) {
  // The search starts at the top slot, 2500. 251 throws (1 + 249 + 1) fill every slot from 2500
  // down to 0, after which -1 means the pool is full. Zeroing [0] of slot 170 frees that slot
  // again, and a particleMax of -1 leaves nothing to search.
  EXPECT_EQ(app.p_FreeParticle(), 2500);
  app.p_ThrowParticle(0, 0, 1, 4, 0, 1);
  EXPECT_EQ(app.p_FreeParticle(), 2490);
  for (int i = 0; i < 249; ++i) app.p_ThrowParticle(0, 0, 1, 4, 0, 1);
  EXPECT_EQ(app.p_FreeParticle(), 0);
  app.p_ThrowParticle(0, 0, 1, 4, 0, 1);
  EXPECT_EQ(app.p_FreeParticle(), -1);
  Slot(170)[0] = 0;
  EXPECT_EQ(app.p_FreeParticle(), 170);
  app.particleMax = -1;
  EXPECT_EQ(app.p_FreeParticle(), -1);
}

TEST_F(ParticlesTest, AngleZeroIsUpAndNinetyIsRight) {
  const struct {
    float angle, speed, dx, dy;
  } cases[] = {{90, 4, 4, 0}, {0, 4, 0, -4}, {180, 2, 0, 2}, {270, 3, -3, 0}, {45, 2, std::sqrt(2.0f), -std::sqrt(2.0f)}};
  app.cameraX = 100;
  app.cameraY = 5000;
  for (const auto& c : cases) {
    app.p_ThrowParticle(150, 5200, 1, 4, c.angle, c.speed);
    // Sprites of type 1 keep their speed, so after update n the position is the start plus n times
    // the step.
    for (int update = 1; update <= 2; ++update) {
      Step();
      EXPECT_NEAR(Slot(2500)[1], 150 + update * c.dx, 1e-4f) << c.angle;
      EXPECT_NEAR(Slot(2500)[2], 5200 + update * c.dy, 1e-3f) << c.angle;
    }
    // Drawn from the effect sheet in screen coordinates, in green, faded by its life.
    ASSERT_EQ(Records(), 1);
    EXPECT_EQ(RecordAt(0, vt_draw_record::Kind), EffectSheet);
    // The draw subtracts the camera position (100, 5000) to give screen coordinates.
    EXPECT_EQ(RecordAt(0, vt_draw_record::X), Slot(2500)[1] - 100);
    EXPECT_EQ(RecordAt(0, vt_draw_record::Y), Slot(2500)[2] - 5000);
    EXPECT_EQ(RecordAt(0, vt_draw_record::Frame), Slot(2500)[9]);
    EXPECT_EQ(RecordAt(0, vt_draw_record::Rotation), -Slot(2500)[5]);
    EXPECT_FLOAT_EQ(RecordAt(0, vt_draw_record::Alpha), std::fmin(Slot(2500)[7] + 0.01f, 1));
    EXPECT_FLOAT_EQ(RecordAt(0, vt_draw_record::Red), 0.1f * 255);
    EXPECT_EQ(RecordAt(0, vt_draw_record::Green), 255);
    // Freeing slot 2500 lets the next case reuse it.
    Slot(2500)[0] = 0;
  }
}

TEST_F(ParticlesTest, FallingSpritesSlowSidewaysAndGainDownwardSpeed) {
  // Type 2 keeps 0.95 of its sideways speed each update (4 → 3.8 → 3.61) and gains 0.2 of downward
  // speed.
  app.p_ThrowParticle(0, 0, 2, 4, 90, 4);
  EXPECT_FLOAT_EQ(Slot(2500)[3], 4);
  Step();
  EXPECT_FLOAT_EQ(Slot(2500)[1], 4);  // the first move is at the starting speed
  EXPECT_FLOAT_EQ(Slot(2500)[3], 3.8f);
  EXPECT_NEAR(Slot(2500)[4], 0.2f, 1e-6f);
  Step();
  EXPECT_FLOAT_EQ(Slot(2500)[3], 3.61f);
  EXPECT_NEAR(Slot(2500)[4], 0.4f, 1e-6f);
}

TEST_F(ParticlesTest, ThrowDrawsFromTheGeneratorInItsOrder) {
  vt_random_Seed = 99;
  app.p_ThrowParticle(10, 20, 1, 3, vt_Brakkel_Missing, vt_Brakkel_Missing);
  const int seedAfter = vt_random_Seed;

  // Replaying the generator from the same seed in the order angle, speed, turn, turn speed, life,
  // frame must give the same values and end on the same seed.
  vt_random_Seed = 99;
  const double angle = vt_random_Rnd2(0, 360);
  const double speed = vt_random_Rnd2(3, 8);
  const double turn = vt_random_Rnd2(0, 360);
  const double turnSpeed = vt_random_Rnd2(-8, 8);
  const double life = vt_random_Rnd2(0.7f, 1.3f);
  const double frame = std::floor(vt_random_Rnd2(0, 255.99f));
  EXPECT_EQ(vt_random_Seed, seedAfter);
  const float* p = Slot(2500);
  const double radians = angle * 3.14159265358979 / 180;
  EXPECT_NEAR(p[3], speed * std::sin(radians), 1e-5);
  EXPECT_NEAR(p[4], -speed * std::cos(radians), 1e-5);
  EXPECT_FLOAT_EQ(p[5], static_cast<float>(turn));
  EXPECT_FLOAT_EQ(p[6], static_cast<float>(turnSpeed));
  EXPECT_FLOAT_EQ(p[7], static_cast<float>(life));
  EXPECT_EQ(p[9], static_cast<float>(frame));
  EXPECT_EQ(p[8], 3);

  // A full pool refuses the particle, but missing values are drawn all the same.
  app.particleMax = -1;
  // With a full pool, the two missing values (angle and speed) are still drawn, which is two
  // draws. Given values draw nothing, so the seed stays at 99.
  vt_random_Seed = 99;
  app.p_ThrowParticle(10, 20, 1, 3, vt_Brakkel_Missing, vt_Brakkel_Missing);
  vt_random_Seed = 99;
  vt_random_Rnd();
  vt_random_Rnd();
  const int afterTwoDraws = vt_random_Seed;
  vt_random_Seed = 99;
  app.p_ThrowParticle(10, 20, 1, 3, vt_Brakkel_Missing, vt_Brakkel_Missing);
  EXPECT_EQ(vt_random_Seed, afterTwoDraws);
  vt_random_Seed = 99;
  app.p_ThrowParticle(10, 20, 1, 3, 45, 5);
  EXPECT_EQ(vt_random_Seed, 99);
}

TEST_F(ParticlesTest, ScoreNumberRisesInYellowAndLivesAboutAHundredUpdates) {
  app.score = 100;
  app.cameraY = 1000;
  // The points reach the score at once; the number is only a display.
  app.p_Gimme(25, 300, 1100);
  EXPECT_EQ(app.score, 125);
  Step();
  // "25" at size 2: the "2" centred on the number's position, the "5" one advance right.
  ASSERT_EQ(Records(), 2);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Kind), FontSlot);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Frame), '2' - 32);
  EXPECT_EQ(RecordAt(1, vt_draw_record::Frame), '5' - 32);
  EXPECT_FLOAT_EQ(RecordAt(0, vt_draw_record::X), 300);
  // 314 = 300 + 2 × 7: one glyph advance at size 2.
  EXPECT_FLOAT_EQ(RecordAt(1, vt_draw_record::X), 314);
  // 99.75 is 1100 - 0.25 - 1000: the number rises 0.25 each update and is drawn relative to
  // cameraY.
  EXPECT_FLOAT_EQ(RecordAt(0, vt_draw_record::Y), 99.75f);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Width), 2);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Rotation), 0);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Red), 255);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Green), 255);
  // The yellow's blue channel is 0.1 × 255.
  EXPECT_FLOAT_EQ(RecordAt(0, vt_draw_record::Blue), 25.5f);
  EXPECT_EQ(RecordAt(0, vt_draw_record::Alpha), 1);
  EXPECT_EQ(app.sizeX, 1);  // the drawing state is left reset

  int updates = 1;
  // The cap of 200 updates keeps a particle that never dies from hanging the test.
  while (Slot(2500)[0] != 0 && updates < 200) {
    Step();
    ++updates;
    if (Slot(2500)[0] != 0) {
      EXPECT_FLOAT_EQ(Slot(2500)[2], 1100 - 0.25f * updates);
    }
  }
  EXPECT_GE(updates, 100);
  EXPECT_LE(updates, 102);
  // Once the number has expired it draws nothing.
  Step();
  EXPECT_EQ(Records(), 0);
}

// Sprites and numbers mixed in the pool: all sprites come first and the
// numbers after them, so each image's records stay together in one batch.
TEST_F(ParticlesTest, ScoreNumbersAreDrawnAfterAllSprites) {
  // The four calls take slots 2500, 2490, 2480 and 2470 in that order, so the 8 (slot 2470) is
  // drawn before the 7 (slot 2490).
  app.p_ThrowParticle(10, 10, 1, 4, 0, 1);
  app.p_Gimme(7, 20, 20);
  app.p_ThrowParticle(30, 30, 2, 4, 0, 1);
  app.p_Gimme(8, 40, 40);
  Step();
  ASSERT_EQ(Records(), 4);
  const float kinds[] = {EffectSheet, EffectSheet, FontSlot, FontSlot};
  // In slot order, and the pool fills from its top: the later particles first.
  const float frames[] = {Slot(2480)[9], Slot(2500)[9], '8' - 32, '7' - 32};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(RecordAt(i, vt_draw_record::Kind), kinds[i]) << i;
    EXPECT_EQ(RecordAt(i, vt_draw_record::Frame), frames[i]) << i;
  }
}

// Even with no slot free, the points are still added, and slot 0 is left untouched.
TEST_F(ParticlesTest, FullPoolStillAddsThePoints) {
  app.particleMax = -1;
  app.p_Gimme(7, 0, 0);
  EXPECT_EQ(app.score, 7);
  EXPECT_EQ(Slot(0)[0], 0);
}

TEST_F(ParticlesTest, InkColourTable) {
  const struct {
    int colour, brightness;
    float red, green, blue;
  } cases[] = {
      {1, 1, 255, 25.5f, 25.5f},  {2, 1, 255, 127.5f, 25.5f}, {5, 1, 25.5f, 255, 255},
      {7, 1, 127.5f, 25.5f, 255}, {9, 1, 255, 255, 255},      {0, 1, 76.5f, 76.5f, 76.5f},
      {10, 1, 76.5f, 76.5f, 76.5f}, {2, 2, 255, 255, 51},     {3, -1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    app.p_Ink(c.colour, c.brightness);
    EXPECT_FLOAT_EQ(app.colR, c.red) << c.colour;
    EXPECT_FLOAT_EQ(app.colG, c.green) << c.colour;
    EXPECT_FLOAT_EQ(app.colB, c.blue) << c.colour;
  }
}

}  // namespace
