// The star field: scattering, drifting by depth, wrapping around the screen
// with fresh random values, and one draw record per star.
#include <cmath>

#include "tests/controls/game_fixture.h"
#include "base/random.h"

namespace {

// Draw kind every star record must carry.
constexpr int EffectSheet = 96;

class StarsTest : public GameFixture {
 protected:
  // A 640 by 360 screen gives scatter ranges of -8..648 and -8..368, 8 beyond each edge, and the
  // wrap shifts used below.
  void SetUp() override {
    GameFixture::SetUp();
    vt_Brakkel_jscrw = 640;
    vt_Brakkel_jscrh = 360;
    app.p_ResetDraw();
  }
  // Each star is ten floats; the tests read 0 frame, 1 x, 2 y, 3 depth, 5 rotation and 6 spin per
  // update.
  float* Star(int i) { return app.stars.Data() + i * 10; }
  void PlaceOnlyStar(float x, float y, float depth) {
    // Stars run from index 0 through starCount inclusive, so a count of 0 leaves exactly this one
    // star.
    app.starCount = 0;
    float* star = Star(0);
    // Frame 17 and depth 0.5 are the values a star keeps when it does not wrap.
    star[0] = 17;
    star[1] = x;
    star[2] = y;
    star[3] = depth;
    star[5] = 0;
    star[6] = 0.25f;
  }
};

TEST_F(StarsTest, ResetScattersStarsOverTheScreenWithSixDrawsEach) {
  // A fixed seed lets the first star's draws be replayed below in the same order.
  vt_random_Seed = 4321;
  app.p_ResetStars(50);
  EXPECT_EQ(app.starCount, 50);
  const int seedAfter = vt_random_Seed;
  // Index 50 is filled too, as the range includes the count.
  for (int i = 0; i <= 50; ++i) {
    const float* s = Star(i);
    EXPECT_EQ(s[0], std::floor(s[0]));
    EXPECT_GE(s[0], 0);
    EXPECT_LE(s[0], 255);
    EXPECT_GE(s[1], -8);
    EXPECT_LT(s[1], 648);
    EXPECT_GE(s[2], -8);
    EXPECT_LT(s[2], 368);
    EXPECT_GE(s[3], 0.2f);
    EXPECT_LT(s[3], 0.8f);
    EXPECT_GE(s[6], -0.5f);
    EXPECT_LT(s[6], 0.5f);
  }
  EXPECT_EQ(Star(51)[3], 0);  // beyond the count: untouched

  // The draws of the first star, in their order.
  vt_random_Seed = 4321;
  // Each star draws frame, x, y, depth, rotation and spin, six in all; index 4 gets no draw.
  EXPECT_EQ(Star(0)[0], static_cast<float>(std::floor(vt_random_Rnd2(0, 255.99f))));
  EXPECT_EQ(Star(0)[1], static_cast<float>(vt_random_Rnd2(-8, 648)));
  EXPECT_EQ(Star(0)[2], static_cast<float>(vt_random_Rnd2(-8, 368)));
  EXPECT_EQ(Star(0)[3], static_cast<float>(vt_random_Rnd2(0.2f, 0.8f)));
  EXPECT_EQ(Star(0)[5], static_cast<float>(vt_random_Rnd2(0, 360)));
  EXPECT_EQ(Star(0)[6], static_cast<float>(vt_random_Rnd2(-0.5f, 0.5f)));
  // With the six above this makes 306 draws, 51 stars times six, which must land on the seed reset
  // left.
  for (int i = 0; i < 50 * 6; ++i) vt_random_Rnd();
  EXPECT_EQ(vt_random_Seed, seedAfter);
}

TEST_F(StarsTest, CountOutsideOneTo499IsKeptAndTheStarsRescattered) {
  app.p_ResetStars(50);
  // Counts of 0, 500 and -3 keep the previous count of 50 but still rescatter.
  for (int n : {0, 500, -3}) {
    const float x = Star(10)[1];
    app.p_ResetStars(n);
    EXPECT_EQ(app.starCount, 50) << n;
    EXPECT_NE(Star(10)[1], x) << n;
  }
  app.p_ResetStars(499);
  EXPECT_EQ(app.starCount, 499);
  // Star 499 itself is filled, since the range runs through the count.
  EXPECT_GT(Star(499)[3], 0);
}

struct WrapCase {
  float overscan, x, y, dx, dy;
  float expectX, expectY;  // NAN: drawn anew
};

TEST_F(StarsTest, StarsLeavingAnEdgeComeBackOnTheOtherSideAsNewStars) {
  // W 640, H 360, depth 0.5, margin 16 + overscan.
  const WrapCase cases[] = {
      {0, -15, 100, -4, 0, 655, NAN},    // left: shifted by W + 32
      {0, 655, 100, 4, 0, -15, NAN},     // right
      {0, 300, -15, 0, -4, NAN, 375},    // top: shifted by H + 32
      {0, 300, 375, 0, 4, NAN, -15},     // bottom
      {64, -79, 100, -4, 0, 719, NAN},   // left with overscan 64: shifted by 2 * 64 + W + 32
      {0, -15, 100, -2, 0, -16, 100},    // exactly on the margin: stays
      {64, -60, 100, -4, 0, -62, 100},   // inside the overscan margin: stays
  };
  // A star wraps only when strictly past the margin: -15 + -4 × 0.5 = -17 < -16 moves by 672 to
  // 655, while -15 + -2 × 0.5 = -16 stays; with overscan 64, -81 < -80 moves by 800 to 719.
  for (const WrapCase& c : cases) {
    vt_Brakkel_overscan = c.overscan;
    PlaceOnlyStar(c.x, c.y, 0.5f);
    vt_random_Seed = 777;
    app.drawCount = 0;
    app.p_DoStars(c.dx, c.dy);
    const float* s = Star(0);
    // NAN in either expected coordinate marks a wrap.
    const bool wrapped = std::isnan(c.expectX) || std::isnan(c.expectY);
    // A wrapped star draws its position along the edge, then depth, then frame.
    vt_random_Seed = 777;
    if (std::isnan(c.expectY)) {
      EXPECT_FLOAT_EQ(s[1], c.expectX) << c.x;
      EXPECT_EQ(s[2], static_cast<float>(vt_random_Rnd2(-8, 368))) << c.x;
    } else if (std::isnan(c.expectX)) {
      EXPECT_FLOAT_EQ(s[2], c.expectY) << c.y;
      EXPECT_EQ(s[1], static_cast<float>(vt_random_Rnd2(-8, 648))) << c.y;
    } else {
      EXPECT_FLOAT_EQ(s[1], c.expectX) << c.x;
      EXPECT_FLOAT_EQ(s[2], c.expectY) << c.x;
    }
    if (wrapped) {
      EXPECT_EQ(s[3], static_cast<float>(vt_random_Rnd2(0.2f, 0.8f)));
      EXPECT_EQ(s[0], static_cast<float>(std::floor(vt_random_Rnd2(0, 255.99f))));
    } else {
      EXPECT_EQ(s[3], 0.5f);
      EXPECT_EQ(s[0], 17);
    }
    // A star that stays makes no draws, so the seed is untouched.
    EXPECT_EQ(vt_random_Seed == 777, !wrapped) << "draws made only on a wrap";
  }
}

TEST_F(StarsTest, StarsDriftByDepthAndAreDrawnWithDepthAsAlpha) {
  app.p_ResetStars(100);
  const float depth = Star(30)[3];
  const float y = Star(30)[2];
  const float rotation = Star(30)[5];
  app.drawCount = 0;
  // dy 0.25 moves each star by 0.25 times its depth, and rotation grows by the star's spin.
  app.p_DoStars(0, 0.25f);
  // 101 records for stars 0 through 100; star 30's record sits at position 30, so stars are drawn
  // in index order.
  ASSERT_EQ(Records(), 101);
  EXPECT_FLOAT_EQ(Star(30)[2], y + 0.25f * depth);
  EXPECT_FLOAT_EQ(Star(30)[5], rotation + Star(30)[6]);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Kind), EffectSheet);
  EXPECT_EQ(RecordAt(30, vt_draw_record::X), Star(30)[1]);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Y), Star(30)[2]);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Frame), Star(30)[0]);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Alpha), Star(30)[3]);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Rotation), 0);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Width), 1);
  EXPECT_EQ(RecordAt(30, vt_draw_record::Blue), 255);
  EXPECT_EQ(app.alpha, 1);  // the drawing state is left reset
}

}  // namespace
