// The play sheet: ball, the two spike families, the gem, the blocks and
// matching extra tiles, on 32 x 32 frames.
#include "art.h"
#include "art_common.h"

namespace art {

using namespace assetkit;

namespace {

const Vec2 Centre{16, 16};

void spikeTriangle(Pen& pen, float x, float halfWidth, float tipY, float baseY, Rgba colour) {
  Vec2 tip{x, tipY}, left{x - halfWidth, baseY}, right{x + halfWidth, baseY};
  Shape whole = polygon({tip, right, left});
  pen.fill(grow(whole, 1.1f), darken(colour, 0.75f));
  pen.fill(polygon({tip, {x, baseY}, left}), lighten(colour, 0.25f));
  pen.fill(polygon({tip, right, {x, baseY}}), darken(colour, 0.25f));
  // A bright glint near the tip reads as a sharp point.
  float glintLength = (baseY - tipY) * 0.3f;
  // The glint runs from just below the tip down and to the left, over 30% of the spike's height;
  // for tipY 4 and baseY 27 it ends at y 4 + 6.9 = 10.9.
  pen.fill(capsule({x - 0.4f, tipY + 1.5f}, {x - halfWidth * 0.28f, tipY + glintLength}, 0.6f), rgb(255, 235, 235));
}

// First family: floor spikes on a steel plate.
void paintFloorSpikes(Pen& pen, int variant, Rgba colour) {
  // The plate spans y 26 to 31, and the spikes are drawn after it with their bases at y 27, so
  // they overlap its top edge and look set into it.
  Shape plate = box({16, 28.5f}, {13.5f, 2.5f}, 1.0f);
  pen.fill(grow(plate, 1.0f), rgb(20, 10, 30));
  pen.fillBevel(plate, solid(rgb(150, 150, 170)), 1.5f);
  // Variant 0 draws three spikes with the tallest in the middle, and variant 1 draws two wide
  // ones. Any other value draws two short outer spikes and a tall central one reaching y 2.
  if (variant == 0) {
    spikeTriangle(pen, 8, 4.5f, 9, 27, colour);
    spikeTriangle(pen, 24, 4.5f, 9, 27, colour);
    spikeTriangle(pen, 16, 4.8f, 4, 27, colour);
  } else if (variant == 1) {
    spikeTriangle(pen, 10, 6.5f, 5, 27, colour);
    spikeTriangle(pen, 22, 6.5f, 5, 27, colour);
  } else {
    spikeTriangle(pen, 6, 3.5f, 15, 27, colour);
    spikeTriangle(pen, 26, 3.5f, 15, 27, colour);
    spikeTriangle(pen, 16, 7.5f, 2, 27, colour);
  }
}

// Second family: round hazards that look dangerous from every side.
void paintMine(Pen& pen, int variant, float hueDegrees) {
  // Each variant draws a near-black outline grown by about one unit, then the bevelled body, then
  // the centre parts on top. hueDegrees shifts only the body or hub colour; the steel and the
  // outlines keep their colours.
  if (variant == 0) {
    Rgba body = hueShift(rgb(225, 50, 225), hueDegrees);
    Shape spikes = star(Centre, 10, 14.5f, 7.5f, 0);
    pen.fill(grow(spikes, 1.0f), rgb(40, 0, 40));
    pen.fillBevel(spikes, radialGradient({13, 13}, 14, lighten(body, 0.35f), darken(body, 0.3f)), 2.5f);
    Shape core = circle(Centre, 6.5f);
    pen.fill(grow(core, 1.0f), rgb(40, 0, 40));
    pen.fill(core, radialGradient({14.5f, 14.5f}, 6.5f, rgb(255, 255, 190), rgb(255, 170, 0)));
    pen.fill(circle({17, 17}, 2.2f), rgb(60, 0, 0));
  } else if (variant == 1) {
    Rgba steel = rgb(205, 210, 230);
    // The inner radius of the 12-point star (10.5) lies inside the disc (11.5), so the teeth rise
    // from a solid round blade instead of leaving notches between them.
    Shape saw = unite(star(Centre, 12, 15, 10.5f, 0), circle(Centre, 11.5f));
    pen.fill(grow(saw, 1.0f), rgb(30, 20, 50));
    pen.fillBevel(saw, radialGradient({12, 12}, 16, lighten(steel, 0.3f), darken(steel, 0.3f)), 2.0f);
    pen.fill(ring(Centre, 8.5f, 0.6f), darken(steel, 0.35f));
    Rgba hub = hueShift(rgb(230, 30, 40), hueDegrees);
    pen.fill(circle(Centre, 5), darken(hub, 0.4f));
    pen.fillBevel(circle(Centre, 4.2f), solid(hub), 1.5f);
    // Three rivets sit on the inner ring (radius 8.5) at 30, 150 and 270 degrees.
    for (int i = 0; i < 3; ++i) pen.fill(circle(polar(Centre, 8.5f, 30 + 120.0f * i), 1.3f), rgb(30, 20, 50));
  } else {
    Rgba body = hueShift(rgb(255, 140, 0), hueDegrees);
    // Four long blades at 45 degrees are united with four shorter ones at 0 degrees.
    Shape blades = unite(star(Centre, 4, 15.5f, 4.5f, 45), star(Centre, 4, 10, 4.5f, 0));
    pen.fill(grow(blades, 1.1f), rgb(40, 10, 0));
    pen.fillBevel(blades, solid(body), 3.0f, 0.6f);
    pen.fill(circle(Centre, 3.6f), rgb(40, 10, 0));
    pen.fill(circle(Centre, 2.0f), rgb(255, 250, 200));
  }
}

}  // namespace

// The gradient centre (12.5, 11.5) and the highlight ellipse sit up and to the left, so the ball
// is lit from there; the faint spot at (20, 21) is a lower-right reflection. For radius 11 the
// gradient reaches 16.5 and the highlight measures 3.52 by 2.42.
void paintBall(Pen pen, Rgba base, float radius) {
  Shape ball = circle(Centre, radius);
  pen.fill(grow(ball, 1.0f), darken(base, 0.7f));
  pen.fill(ball, radialGradient({12.5f, 11.5f}, radius * 1.5f, lighten(base, 0.6f), darken(base, 0.15f)));
  pen.fill(ring(Centre, radius - 1.2f, 0.8f), withAlpha(darken(base, 0.2f), 0.35f));
  pen.fill(ellipse({12.5f, 10.5f}, radius * 0.32f, radius * 0.22f), rgb(255, 255, 255, 0.9f));
  pen.fill(circle({20, 21}, radius * 0.12f), rgb(255, 255, 255, 0.45f));
}

void paintGem(Pen pen, Rgba base) {
  // The gem keeps clear of the frame's bottom edge, which meets a block
  // frame in the sheet.
  Vec2 top{16, 2}, left{5, 12}, right{27, 12}, bottom{16, 28.5f}, mid{16, 12};
  // The kite is split at mid into four facets, shaded from lightest at top-left to darkest at
  // bottom-right. The glow is drawn first so that every facet paints over it.
  Shape gem = polygon({top, right, bottom, left});
  pen.glow(gem, 2.5f, withAlpha(lighten(base, 0.3f), 0.35f));
  pen.fill(grow(gem, 1.0f), darken(base, 0.7f));
  pen.fill(polygon({top, mid, left}), lighten(base, 0.55f));
  pen.fill(polygon({top, right, mid}), lighten(base, 0.25f));
  pen.fill(polygon({left, mid, bottom}), base);
  pen.fill(polygon({mid, right, bottom}), darken(base, 0.3f));
  pen.fill(polygon({{16, 6}, {21, 11}, {16, 11}, {11, 11}}), withAlpha(lighten(base, 0.7f), 0.6f));
  pen.fill(star({11, 8}, 4, 3.5f, 0.8f, 0), rgb(255, 255, 255, 0.95f));
}

void paintBlock(Pen pen, const BlockPalette& p, bool cap) {
  // The body changes only across the block, never down it, so a block
  // continues seamlessly into the one above.
  pen.fill(box({16, 16}, {17, 17}), p.body);
  pen.fill(box({1.5f, 16}, {1.5f, 17}), p.light);
  pen.fill(box({30.5f, 16}, {1.5f, 17}), p.dark);
  pen.fill(box({9.5f, 16}, {1.0f, 17}), withAlpha(p.dark, 0.45f));
  pen.fill(box({22.5f, 16}, {1.0f, 17}), withAlpha(p.dark, 0.45f));
  pen.fill(box({10.8f, 16}, {0.4f, 17}), withAlpha(p.light, 0.5f));
  pen.fill(box({23.8f, 16}, {0.4f, 17}), withAlpha(p.light, 0.5f));
  // Without the cap the block is body only, which is what frame 9 and the extra block frames below
  // a capped block use.
  if (!cap) return;
  pen.fill(box({16, 8.5f}, {17, 1.0f}), withAlpha(darken(p.dark, 0.5f), 0.6f));
  // The cap spans y -1 to 8; the shadow strip just drawn at y 7.5 to 9.5 sits under its lower
  // edge, and the gradient runs from lighter at y 0 to the plain cap colour at y 8.
  Shape top = box({16, 3.5f}, {16, 4.5f}, 1.5f);
  pen.fillBevel(top, linearGradient({0, 0}, lighten(p.cap, 0.25f), {0, 8}, p.cap), 2.0f, 0.5f);
  pen.fill(box({16, 1.2f}, {13, 0.45f}), rgb(255, 255, 255, 0.55f));
}

// Palette 0 serves frames 8 to 11; palettes 1 to 4 serve the extra block frames.
const BlockPalette BlockPalettes[] = {
    {rgb(40, 160, 195), rgb(120, 225, 240), rgb(15, 80, 120), rgb(150, 240, 240)},
    {rgb(150, 90, 210), rgb(210, 160, 255), rgb(70, 30, 120), rgb(220, 190, 255)},
    {rgb(210, 120, 50), rgb(255, 190, 120), rgb(120, 55, 20), rgb(255, 215, 150)},
    {rgb(80, 170, 80), rgb(160, 235, 140), rgb(30, 90, 40), rgb(190, 250, 160)},
    {rgb(170, 170, 185), rgb(230, 230, 240), rgb(90, 90, 110), rgb(240, 240, 250)},
};

// Frames 0 to 11 each have a fixed picture. From frame 12 on, k is counted down through groups of
// 6, 6, 8, 3, 3, 6, 6 and 6 frames, and everything after that becomes an arrow plate. For example,
// frame 30 gives k 18, then 12, then 6, which is below 8, so it draws palette 1 + 6 / 2 = 4 with a
// cap, because 6 is even.
void paintGfx(Pen& pen, int frame) {
  const Rgba ballColour = rgb(255, 150, 35);
  const Rgba spikeColour = rgb(235, 45, 55);
  const Rgba gemColour = rgb(50, 230, 120);
  if (frame == 0) return paintBall(pen, ballColour, 11);
  if (frame >= 1 && frame <= 3) return paintFloorSpikes(pen, frame - 1, spikeColour);
  if (frame >= 4 && frame <= 6) return paintMine(pen, frame - 4, 0);
  if (frame == 7) return paintGem(pen, gemColour);
  if (frame == 8 || frame == 9) return paintBlock(pen, BlockPalettes[0], frame == 8);
  // Extra tiles in the same style. Frames 10 and 11 sit under the two
  // blocks in the sheet, so they repeat the block body at their top edge.
  if (frame == 10 || frame == 11) {
    paintBlock(pen, BlockPalettes[0], false);
    Shape emblem = frame == 10 ? circle({16, 16}, 5) : star({16, 16}, 4, 7, 3, 0);
    pen.fill(grow(emblem, 1.0f), BlockPalettes[0].dark);
    pen.fillBevel(emblem, solid(BlockPalettes[0].cap), 1.5f);
    return;
  }
  int k = frame - 12;
  // Using k + 1 means the first recoloured ball is already 60 degrees away from frame 0's colour.
  if (k < 6) return paintBall(pen, hueShift(ballColour, 60.0f * (k + 1)), 11);
  k -= 6;
  if (k < 6) return paintGem(pen, hueShift(gemColour, 60.0f * (k + 1)));
  k -= 6;
  // The blocks come in pairs per palette: even k draws the capped block and odd k the plain body.
  if (k < 8) return paintBlock(pen, BlockPalettes[1 + k / 2], k % 2 == 0);
  k -= 8;
  if (k < 3) return paintFloorSpikes(pen, k, rgb(180, 60, 240));
  k -= 3;
  if (k < 3) return paintMine(pen, k, 120);
  k -= 3;
  // The radius grows from 6 to 11 across the group. The extra 30 degrees puts these hues halfway
  // between the 60-degree steps used above.
  if (k < 6) return paintBall(pen, hueShift(ballColour, 30.0f + 60.0f * k), 6 + k);
  k -= 6;
  if (k < 6) {
    Rgba c = hueShift(rgb(255, 220, 40), 60.0f * k);
    Shape s = star(Centre, 5, 13, 5.5f, 0);
    pen.fill(grow(s, 1.0f), darken(c, 0.7f));
    pen.fillBevel(s, solid(c), 3.0f, 0.5f);
    return;
  }
  k -= 6;
  if (k < 6) {
    Rgba c = hueShift(rgb(255, 70, 110), 60.0f * k);
    Shape heart = unite({circle({11, 12}, 6.5f), circle({21, 12}, 6.5f), polygon({{5, 14}, {27, 14}, {16, 27}})});
    pen.fill(grow(heart, 1.0f), darken(c, 0.7f));
    pen.fillBevel(heart, solid(c), 3.0f, 0.5f);
    return;
  }
  k -= 6;
  // Remaining frames: arrows on small plates.
  Rgba c = hueShift(rgb(80, 200, 255), 45.0f * k);
  Shape plate = box(Centre, {13, 13}, 4);
  pen.fill(grow(plate, 1.0f), darken(c, 0.7f));
  pen.fillBevel(plate, solid(darken(c, 0.2f)), 2.5f);
  Shape arrow = rotate(polygon({{16, 6}, {25, 16}, {20, 16}, {20, 26}, {12, 26}, {12, 16}, {7, 16}}), Centre,
                       90.0f * (k % 4));
  pen.fill(grow(arrow, 0.8f), darken(c, 0.75f));
  pen.fill(arrow, rgb(255, 255, 255));
}

}  // namespace art
