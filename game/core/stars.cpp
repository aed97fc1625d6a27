// The star field behind the tower: drifting sprites in screen coordinates
// that wrap around the edges, nearer ones faster and brighter.

#include <algorithm>
#include <cmath>

#include "game/core/effect_sprites.h"
#include "game/core/my_app.h"
#include "base/random.h"

namespace {

constexpr int FloatsPerStar = 10;
constexpr int MaxStarCount = 499;

// Float offsets within a star.
enum StarField {
  Frame = 0,
  X = 1,
  Y = 2,
  Depth = 3,
  Rotation = 5,
  RotationSpeed = 6,
};

float RandomDepth() { return static_cast<float>(vt_random_Rnd2(0.2f, 0.8f)); }

// A star that left through one side comes back through the other, as a new
// star: at a random position along that edge, with a new depth and frame.
void Respawn(float* star, int along, float extent) {
  star[along] = static_cast<float>(vt_random_Rnd2(-8, extent + 8));
  star[Depth] = RandomDepth();
  star[Frame] = vt_effects_RandomFrame();
}

}  // namespace

int c_MyApp::p_ResetStars(int n) {
  if (n >= 1 && n <= MaxStarCount) starCount = n;
  const int lastStar = vt_effects_LastRecord(stars, FloatsPerStar, starCount);
  for (int i = 0; i <= lastStar; ++i) {
    float* star = stars.Data() + i * FloatsPerStar;
    star[Frame] = vt_effects_RandomFrame();
    star[X] = static_cast<float>(vt_random_Rnd2(-8, vt_Brakkel_jscrw + 8));
    star[Y] = static_cast<float>(vt_random_Rnd2(-8, vt_Brakkel_jscrh + 8));
    star[Depth] = RandomDepth();
    star[Rotation] = static_cast<float>(vt_random_Rnd2(0, 360));
    star[RotationSpeed] = static_cast<float>(vt_random_Rnd2(-0.5f, 0.5f));
  }
  return 0;
}

int c_MyApp::p_DoStars(float dx, float dy) {
  p_ResetDraw();
  const float overscan = vt_Brakkel_overscan;
  const float margin = overscan + 16;
  const float width = vt_Brakkel_jscrw;
  const float height = vt_Brakkel_jscrh;
  const float wrapX = 2 * overscan + 32 + width;
  const float wrapY = 2 * overscan + 32 + height;
  const int lastStar = vt_effects_LastRecord(stars, FloatsPerStar, starCount);
  for (int i = 0; i <= lastStar; ++i) {
    float* star = stars.Data() + i * FloatsPerStar;
    star[X] += dx * star[Depth];
    star[Y] += dy * star[Depth];
    if (star[X] < -margin) {
      star[X] += wrapX;
      Respawn(star, Y, height);
    }
    if (star[X] > width + margin) {
      star[X] -= wrapX;
      Respawn(star, Y, height);
    }
    if (star[Y] < -margin) {
      star[Y] += wrapY;
      Respawn(star, X, width);
    }
    if (star[Y] > height + margin) {
      star[Y] -= wrapY;
      Respawn(star, X, width);
    }
    star[Rotation] += star[RotationSpeed];
    alpha = star[Depth];
    p_DrawImg(vt_effects::Sheet, star[X], star[Y], star[Frame]);
  }
  p_ResetDraw();
  return 0;
}
