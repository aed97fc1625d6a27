// The star field behind the tower: drifting sprites in screen coordinates
// that wrap around the edges, nearer ones faster and brighter.

#include <algorithm>
#include <cmath>

#include "game/core/effect_sprites.h"
#include "game/core/my_app.h"
#include "host/random.h"

namespace {

constexpr int kStarFloats = 10;
constexpr int kMaxStarCount = 499;

// Float offsets within a star.
enum StarField {
  kFrame = 0,
  kX = 1,
  kY = 2,
  kDepth = 3,
  kRotation = 5,
  kRotationSpeed = 6,
};

float RandomDepth() { return static_cast<float>(vt_random_Rnd2(0.2f, 0.8f)); }

// A star that left through one side comes back through the other, as a new
// star: at a random position along that edge, with a new depth and frame.
void Respawn(float* star, int along, float extent) {
  star[along] = static_cast<float>(vt_random_Rnd2(-8, extent + 8));
  star[kDepth] = RandomDepth();
  star[kFrame] = vt_effects_RandomFrame();
}

}  // namespace

int c_MyApp::p_ResetStars(int n) {
  if (n >= 1 && n <= kMaxStarCount) starCount = n;
  const int lastStar = vt_effects_LastRecord(stars, kStarFloats, starCount);
  for (int i = 0; i <= lastStar; ++i) {
    float* star = stars.Data() + i * kStarFloats;
    star[kFrame] = vt_effects_RandomFrame();
    star[kX] = static_cast<float>(vt_random_Rnd2(-8, vt_Brakkel_jscrw + 8));
    star[kY] = static_cast<float>(vt_random_Rnd2(-8, vt_Brakkel_jscrh + 8));
    star[kDepth] = RandomDepth();
    star[kRotation] = static_cast<float>(vt_random_Rnd2(0, 360));
    star[kRotationSpeed] = static_cast<float>(vt_random_Rnd2(-0.5f, 0.5f));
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
  const int lastStar = vt_effects_LastRecord(stars, kStarFloats, starCount);
  for (int i = 0; i <= lastStar; ++i) {
    float* star = stars.Data() + i * kStarFloats;
    star[kX] += dx * star[kDepth];
    star[kY] += dy * star[kDepth];
    if (star[kX] < -margin) {
      star[kX] += wrapX;
      Respawn(star, kY, height);
    }
    if (star[kX] > width + margin) {
      star[kX] -= wrapX;
      Respawn(star, kY, height);
    }
    if (star[kY] < -margin) {
      star[kY] += wrapY;
      Respawn(star, kX, width);
    }
    if (star[kY] > height + margin) {
      star[kY] -= wrapY;
      Respawn(star, kX, width);
    }
    star[kRotation] += star[kRotationSpeed];
    alpha = star[kDepth];
    p_DrawImg(vt_effects_Sheet, star[kX], star[kY], star[kFrame]);
  }
  p_ResetDraw();
  return 0;
}
