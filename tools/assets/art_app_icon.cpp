// The game's own icon: the play sheet's ball over a capped block, on a
// rounded tile in the colour of the play backdrop. One 32 x 32 design,
// drawn natively at each size.
#include "art.h"
#include "art_common.h"

namespace art {

using namespace assetkit;

namespace {

// The ball as on the play sheet (radius 11 of a 32-unit frame), scaled into
// the top of the icon.
constexpr float BallScale = 0.72f;
const Vec2 BallCentre{16, 11};

}  // namespace

void paintAppIcon(Pen& pen) {
  const Shape tile = box({16, 16}, {15.5f, 15.5f}, 6);
  pen.fill(tile, linearGradient({0, 0}, rgb(30, 30, 110), {0, 32}, rgb(0, 0, 60)));

  const BlockPalette& block = BlockPalettes[0];
  const Shape ledge = box({16, 26}, {11.5f, 3.5f}, 1.5f);
  pen.fill(grow(ledge, 0.8f), darken(block.dark, 0.5f));
  pen.fillBevel(ledge, linearGradient({0, 22.5f}, lighten(block.cap, 0.25f), {0, 29.5f}, block.body), 1.5f, 0.5f);

  // The ball's shadow on the ledge: it is on its way up.
  pen.fill(ellipse({16, 23.6f}, 5.5f, 0.9f), rgb(0, 0, 40, 0.45f));

  const Vec2 offset = BallCentre - Vec2{16, 16} * BallScale;
  paintBall(pen.nested(offset, BallScale), rgb(255, 150, 35), 11);
}

}  // namespace art
