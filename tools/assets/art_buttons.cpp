// The menu buttons (64 x 64) and the badge medals (64 x 64).
#include "art.h"
#include "art_common.h"
#include "assetkit/pixel_font.h"

namespace art {

using namespace assetkit;

namespace {
const Vec2 Centre{32, 32};
const Rgba Edge = rgb(15, 5, 40);

// Draw order matters because each step composites over the last: the shadow first, then an Edge
// outline 1.5 units larger, then the bevelled face.
void tile(Pen& pen, Rgba colour) {
  Shape t = box(Centre, {27, 27}, 10);
  pen.shadow(t, {2, 3}, 3, rgb(0, 0, 20, 0.5f));
  pen.fill(grow(t, 1.5f), Edge);
  pen.fillBevel(t, linearGradient({0, 6}, lighten(colour, 0.3f), {0, 58}, darken(colour, 0.25f)), 5, 0.5f);
}

void bigGlyph(Pen& pen, char ch, Vec2 centre, float cell) {
  const Glyph& g = glyphFor(ch);
  // The glyph is centred on its width and on the 7 rows above the descenders.
  Vec2 origin{centre.x - g.width * cell / 2, centre.y - 7 * cell / 2};
  // Sampling over the whole 64-unit frame at twice the pen's pixel density gives the bevel true
  // depth where the glyph's square pixels meet.
  Shape s = solidify(grow(glyphShape(g, origin, cell), cell * 0.15f), {0, 0}, {64, 64}, pen.scale() * 2);
  pen.fill(grow(s, 1.5f), Edge);
  pen.fillBevel(s, linearGradient({0, origin.y}, rgb(255, 255, 255), {0, origin.y + 7 * cell}, rgb(215, 225, 255)),
                2.0f, 0.3f);
}

void symbol(Pen& pen, int which, Vec2 offset, float scale, Rgba colour) {
  Pen inner = pen.nested(offset, scale);
  Shape s = symbolShape(which);
  // The outline is 1.5 / scale in the nested pen's units, so it stays 1.5 frame units thick at any
  // symbol scale.
  inner.fill(grow(s, 1.5f / scale), Edge);
  inner.fillBevel(s, solid(colour), 2.0f, 0.35f);
}

void paintModeItem(Pen& pen, int mode) {
  if (mode == 0) {
    tile(pen, rgb(50, 190, 80));
    // The numeral with the ball beside it.
    paintBall(pen.nested({33, 5}, 0.6f), rgb(255, 150, 35), 11);
    bigGlyph(pen, '1', {26, 34}, 5.2f);
  } else if (mode == 1) {
    tile(pen, rgb(240, 130, 30));
    paintGem(pen.nested({39, 8}, 0.5f), rgb(50, 230, 120));
    bigGlyph(pen, '2', {24, 34}, 5.2f);
  } else {
    tile(pen, rgb(140, 70, 220));
    // A die: a different tower every time.
    Shape die = rotate(box(Centre, {15, 15}, 4), Centre, 12);
    pen.fill(grow(die, 1.5f), Edge);
    pen.fillBevel(die, solid(rgb(250, 250, 255)), 3, 0.4f);
    const Vec2 pips[] = {{-7, -7}, {7, -7}, {0, 0}, {-7, 7}, {7, 7}};
    for (Vec2 p : pips) {
      Shape pip = rotate(circle(Centre + p, 2.8f), Centre, 12);
      pen.fill(pip, rgb(140, 30, 60));
    }
  }
}

// Three cog layers drawn rotated against each other and stacked: a large
// outer gear, a smaller one on top and a hub with a screw slot.
void paintCogLayer(Pen& pen, int layer) {
  if (layer == 0) {
    // The 10-tooth gear has a central hole of radius 11 cut out.
    Shape g = subtract(gear(Centre, 10, 22, 6.5f, 0.45f), circle(Centre, 11));
    pen.fill(grow(g, 1.5f), Edge);
    pen.fillBevel(g, radialGradient({26, 24}, 34, rgb(200, 205, 220), rgb(120, 125, 150)), 3.5f, 0.5f);
    // Five holes sit 72 degrees apart, starting 36 degrees from the top.
    for (int i = 0; i < 5; ++i) pen.fill(circle(polar(Centre, 16.5f, 36 + 72.0f * i), 2.2f), rgb(70, 70, 95));
  } else if (layer == 1) {
    Shape g = subtract(gear(Centre, 7, 12.5f, 4.5f, 0.5f), circle(Centre, 6));
    pen.fill(grow(g, 1.5f), Edge);
    pen.fillBevel(g, radialGradient({28, 27}, 20, rgb(255, 215, 110), rgb(215, 140, 30)), 3, 0.5f);
  } else {
    Shape hub = circle(Centre, 6.5f);
    pen.fill(grow(hub, 1.5f), Edge);
    pen.fillBevel(hub, radialGradient({30, 29}, 9, rgb(255, 255, 255), rgb(190, 195, 215)), 2.5f, 0.5f);
    pen.fill(box(Centre, {4.5f, 1.1f}, 0.5f), rgb(70, 70, 100));
  }
}

void paintMascot(Pen& pen) {
  // The game's ball with a face, for the credits dial.
  paintBall(pen.nested({0, 0}, 2.0f), rgb(255, 150, 35), 13);
  pen.fill(ellipse({25, 31}, 3, 4.2f), rgb(30, 10, 20));
  pen.fill(ellipse({39, 31}, 3, 4.2f), rgb(30, 10, 20));
  pen.fill(circle({26, 29.5f}, 1.1f), rgb(255, 255, 255));
  pen.fill(circle({40, 29.5f}, 1.1f), rgb(255, 255, 255));
  // Intersecting the ring with a box below its centre keeps only the lower arc.
  Shape smile = intersect(ring({32, 36}, 9, 1.6f), box({32, 45}, {12, 5}));
  pen.fill(smile, rgb(30, 10, 20));
}

}  // namespace

void paintButtons(Pen& pen, int frame) {
  // Frames 0 to 2 are mode items, 8 to 10 cog layers and 12 the mascot; every other frame is
  // looked up in extras, and a frame not listed there draws nothing.
  if (frame <= 2) return paintModeItem(pen, frame);
  if (frame >= 8 && frame <= 10) return paintCogLayer(pen, frame - 8);
  if (frame == 12) return paintMascot(pen);
  // The rest: symbol tiles in the same style.
  struct Extra {
    int frame;
    Rgba colour;
    int symbol;
  };
  static const Extra extras[] = {
      {3, rgb(40, 120, 230), Play},  {4, rgb(230, 180, 30), Trophy}, {5, rgb(230, 60, 150), Star},
      {6, rgb(40, 170, 170), Speaker}, {7, rgb(120, 120, 150), Question}, {11, rgb(200, 60, 60), Left},
      {13, rgb(50, 170, 110), Tick}, {14, rgb(90, 90, 220), Note}, {15, rgb(230, 70, 100), Heart},
  };
  for (const Extra& e : extras) {
    if (e.frame != frame) continue;
    tile(pen, e.colour);
    // An offset of 11 at scale 1.3 puts the symbol's design point {16, 16} at about {31.8, 31.8}.
    symbol(pen, e.symbol, {11, 11}, 1.3f, rgb(255, 255, 255));
  }
}

void paintBadges(Pen& pen, int frame) {
  // 4 shapes x 4 metals x 4 symbols, each on a ribbon.
  int shape = frame % 4, metal = (frame / 4) % 4, sign = frame / 16;
  static const Rgba metals[] = {rgb(205, 125, 60), rgb(200, 205, 220), rgb(255, 205, 50), rgb(150, 220, 255)};
  static const Rgba ribbons[] = {rgb(220, 40, 60), rgb(40, 110, 230), rgb(40, 180, 90), rgb(150, 60, 210)};
  static const int signs[] = {Star, Heart, Bolt, Trophy};
  Rgba m = metals[metal], r = ribbons[sign];
  // Two mirrored quads form the ribbon's tails.
  Shape ribbon = unite(polygon({{18, 2}, {30, 2}, {34, 30}, {24, 34}}), polygon({{46, 2}, {34, 2}, {30, 30}, {40, 34}}));
  pen.fill(grow(ribbon, 1.2f), Edge);
  pen.fill(ribbon, r);
  pen.fill(polygon({{23, 2}, {26, 2}, {30, 28}, {28, 29}}), withAlpha(lighten(r, 0.5f), 0.7f));
  Vec2 c{32, 38};
  Shape body;
  // shape is always 0 to 3, so exactly one of these assigns the body.
  if (shape == 0) body = circle(c, 20);
  if (shape == 1) body = star(c, 8, 23, 17, 22.5f);
  if (shape == 2) body = regular(c, 6, 21, 0);
  if (shape == 3) body = unite(box({32, 30}, {17, 10}, 3), polygon({{15, 30}, {49, 30}, {32, 59}}));
  pen.shadow(body, {1.5f, 2}, 2, rgb(0, 0, 0, 0.4f));
  pen.fill(grow(body, 1.4f), darken(m, 0.75f));
  pen.fillBevel(body, radialGradient({26, 30}, 28, lighten(m, 0.45f), darken(m, 0.2f)), 4, 0.5f);
  // The ring, clipped to the body, draws an inset line in a darker, translucent shade of the
  // metal.
  pen.fill(intersect(ring(c, 13.5f, 0.8f), body), withAlpha(darken(m, 0.35f), 0.6f));
  // The offset makes the symbol's design point {16, 16} land on the body's centre {32, 38} at
  // scale 0.7.
  symbol(pen, signs[sign], {32 - 16 * 0.7f, 38 - 16 * 0.7f}, 0.7f, lighten(r, 0.15f));
}

}  // namespace art
