// The larger pictures: the particle sprites, the backdrop, the title
// wordmark, the maker's mark and the round test card.
#include <algorithm>
#include <cmath>
#include <functional>

#include "art.h"
#include "art_common.h"
#include "assetkit/pixel_font.h"
#include "assetkit/synth.h"

namespace art {

using namespace assetkit;

void paintParts(Pen& pen, int frame) {
  // Eight kinds of small light sprites in four sizes and eight rotations;
  // white so that the colour table tints them.
  const Vec2 c{4, 4};
  int kind = frame % 8, size = (frame / 8) % 4, turn = frame / 32;
  float r = 2.0f + 0.6f * size;  // 2 .. 3.8: even the smallest covers whole pixels
  float angle = turn * 11.25f;
  const Rgba white{1, 1, 1, 1};
  switch (kind) {
    case 0:
      pen.fill(circle(c, r), radialGradient(c, r, white, withAlpha(white, 0.0f)));
      break;
    case 1:
      pen.fill(circle(c, r * 0.6f), white);
      break;
    case 2:
      pen.glow(circle(c, 0.4f), r * 0.6f, withAlpha(white, 0.5f));
      pen.fill(star(c, 4, r, std::max(0.7f, r * 0.28f), angle), white);
      break;
    case 3:
      pen.fill(star(c, 5, r, r * 0.45f, angle), white);
      break;
    case 4:
      pen.fill(rotate(unite(box(c, {r, std::max(0.5f, r * 0.22f)}), box(c, {std::max(0.5f, r * 0.22f), r})), c, angle),
               white);
      break;
    case 5:
      pen.fill(ring(c, r * 0.7f, std::max(0.45f, r * 0.15f)), white);
      break;
    case 6:
      pen.fill(rotate(polygon({{4, 4 - r}, {4 + r * 0.6f, 4}, {4, 4 + r}, {4 - r * 0.6f, 4}}), c, angle), white);
      break;
    default:
      pen.glow(circle(c, 0.5f), r * 0.5f, withAlpha(white, 0.6f));
      pen.fill(star(c, 8, r, r * 0.35f, angle), white);
      break;
  }
}

namespace {

// The backdrop: endless towers in the distance. Nothing in it changes down
// the picture except in whole periods of its height, so it repeats
// vertically without a seam.
void paintBackdrop(Pen& pen, float hue) {
  auto tint = [hue](Rgba c) { return hueShift(c, hue); };
  Rgba edge = tint(rgb(4, 6, 62)), middle = tint(rgb(16, 28, 122));
  pen.fill(box({128, 128}, {140, 140}), [=](Vec2 p) {
    float t = std::fabs(p.x - 128) / 128.0f;
    return mix(middle, edge, t * t);
  });
  struct Column {
    float x, halfWidth;
    int layer;
  };
  const Column columns[] = {{22, 9, 0},  {58, 6, 0},   {104, 12, 0}, {150, 7, 0}, {196, 10, 0}, {236, 8, 0},
                            {6, 14, 1},  {80, 16, 1},  {176, 18, 1}, {250, 12, 1}};
  for (const Column& col : columns) {
    bool near = col.layer == 1;
    Rgba body = tint(near ? rgb(8, 14, 78) : rgb(22, 38, 128));
    Rgba lit = tint(near ? rgb(70, 110, 235, 0.55f) : rgb(90, 130, 240, 0.35f));
    pen.fill(box({col.x, 128}, {col.halfWidth, 140}), body);
    pen.fill(box({col.x - col.halfWidth + 1, 128}, {1, 140}), withAlpha(lighten(body, 0.25f), 0.6f));
    // Windows and ledges repeat every 32 units (8 times per picture).
    int windows = static_cast<int>(col.halfWidth / 4);
    for (int k = -1; k <= 8; ++k) {
      float y = 32.0f * k + (near ? 20 : 6) + static_cast<int>(col.x) % 11;
      pen.fill(box({col.x, y + 9}, {col.halfWidth + 1.5f, 1.2f}), withAlpha(darken(body, 0.3f), 0.9f));
      for (int w = 0; w < windows; ++w) {
        float wx = col.x - col.halfWidth + 3 + w * 4 + (col.halfWidth * 2 - windows * 4) * 0.5f;
        bool on = ((k * 7 + w * 3 + static_cast<int>(col.x)) % 5) != 0;
        if (on) pen.fill(box({wx, y}, {1.0f, 2.0f}), lit);
      }
    }
  }
  // Faint lights in the sky, each drawn once per period neighbour too.
  Rng rng(977 + static_cast<uint32_t>(hue));
  for (int i = 0; i < 40; ++i) {
    float x = rng.uniform() * 256, y = rng.uniform() * 256, s = 0.4f + rng.uniform() * 0.8f;
    for (float dy : {-256.0f, 0.0f, 256.0f}) {
      pen.glow(circle({x, y + dy}, 0.1f), s * 2.2f, tint(rgb(170, 190, 255, 0.45f)));
    }
  }
}

}  // namespace

void paintMenu(Pen& pen, int frame) {
  static const float hues[] = {0, 35, -40, 150};
  paintBackdrop(pen, hues[frame]);
}

void paintLogo(Pen& pen, int) {
  // "Brakkel" in rounded pixel lettering, with a ball bouncing over it.
  const std::string word = "Brakkel";
  const float cell = 6.2f;
  float width = wordWidth(word) * cell;
  Vec2 origin{128 - width / 2, 56};
  Shape letters = solidify(grow(wordShape(word, origin, cell), 1.2f), {0, 0}, {256, 128}, pen.scale() * 2);
  // The ball at the top of its bounce, and its trail: dots along the arc
  // that brought it up, fading towards the start. The ball and every dot
  // stay clear of the picture's edges.
  const Vec2 ballAt{176, 16};
  const Vec2 trailStart{28, 50};
  for (int i = 0; i < 9; ++i) {
    float t = i / 9.0f;
    float x = trailStart.x + 140 * t;
    float along = (x - trailStart.x) / (ballAt.x - trailStart.x);
    Vec2 at{x, ballAt.y + (trailStart.y - ballAt.y) * (1 - along) * (1 - along)};
    pen.fill(circle(at, 2.0f + 4.0f * t), rgb(150, 235, 255, 0.15f + 0.45f * t));
  }
  pen.shadow(letters, {3, 4}, 3, rgb(0, 0, 30, 0.6f));
  pen.fill(grow(letters, 3.0f), rgb(45, 0, 70));
  pen.fillBevel(letters,
                linearGradient({0, origin.y}, rgb(255, 245, 110), {0, origin.y + 7 * cell}, rgb(255, 105, 25)), 3.5f,
                0.55f);
  paintBall(pen.nested(ballAt - Vec2{16, 16}, 1.0f), rgb(80, 220, 255), 11);
}

void paintMakerLogo(Pen& frame, int) {
  // The maker's mark: a badge with a monogram D, a ball and the name. The
  // badge fills only the middle half of the frame (128 of 256 units), with
  // a clear margin around it: the menu draws the frame in its top-right
  // corner just above the score list's title, and the loading screen rings
  // it with its spinner. It is designed at twice that size and drawn
  // through a half-scale pen centred on the frame.
  const Vec2 c{128, 128};
  const float badgeScale = 0.5f;
  Pen pen = frame.nested(c * (1 - badgeScale), badgeScale);
  Shape disc = circle(c, 112);
  pen.shadow(disc, {3, 4}, 5, rgb(0, 0, 0, 0.4f));
  pen.fill(grow(disc, 3), rgb(20, 10, 40));
  pen.fill(disc, radialGradient({110, 90}, 150, rgb(95, 50, 190), rgb(25, 15, 80)));
  pen.fill(ring(c, 103, 5.0f), rgb(255, 200, 60));
  pen.fill(ring(c, 94, 2.0f), rgb(255, 200, 60, 0.5f));
  const Glyph& d = glyphFor('D');
  float cell = 13;
  Vec2 origin{c.x - d.width * cell / 2 - 6, 46};
  Shape mono = solidify(grow(glyphShape(d, origin, cell), 2.0f), {60, 40}, {200, 145}, pen.scale() * 2);
  pen.shadow(mono, {3, 4}, 3, rgb(0, 0, 20, 0.5f));
  pen.fill(grow(mono, 2.5f), rgb(20, 10, 40));
  pen.fillBevel(mono, linearGradient({0, 46}, rgb(255, 255, 255), {0, 137}, rgb(170, 200, 255)), 4, 0.5f);
  paintBall(pen.nested({142, 40}, 1.6f), rgb(255, 150, 35), 10);
  const std::string name = "DORV";
  float nameCell = 5;
  Vec2 nameOrigin{c.x - wordWidth(name) * nameCell / 2, 160};
  Shape text = grow(wordShape(name, nameOrigin, nameCell), 0.6f);
  pen.fill(grow(text, 2.0f), rgb(20, 10, 40));
  pen.fill(text, rgb(255, 210, 70));
}

void paintTestcard(Pen& pen, int) {
  // A round test picture: a grid over grey, colour bars above, grey steps,
  // a grey ramp and a frequency grating below, and across the middle a
  // dark band with the centre circle and cross. The credits roll through
  // that band in white text, which needs a contrast of at least 4.5 to 1
  // against everything there: nothing in the band is lighter than grey 100
  // (contrast 5.9 to 1).
  const Vec2 c{128, 128};
  const float r = 124;
  // The roll shows its lines up to 52 units above and below the card's
  // middle, their glyphs reaching 6 beyond; the band covers that with a
  // margin.
  const Shape band = box(c, {130, 62});
  const Rgba light = rgb(235, 235, 235), dark = rgb(16, 16, 16);
  const Rgba bandBackground = rgb(18, 18, 30), bandLine = rgb(70, 70, 80), bandMark = rgb(100, 100, 100);
  Shape disc = circle(c, r);
  auto inside = [&](Shape s) { return intersect(s, disc); };
  auto inBand = [&](Shape s) { return intersect(inside(s), band); };

  pen.fill(disc, rgb(128, 128, 128));
  auto gridLines = [&](const std::function<Shape(Shape)>& clip, Rgba colour) {
    for (int i = 0; i <= 16; ++i) {
      float at = 16.0f * i;
      pen.fill(clip(box({at, 128}, {0.8f, 130})), colour);
      pen.fill(clip(box({128, at}, {130, 0.8f})), colour);
    }
  };
  gridLines(inside, light);

  // Above the band: the colour bars.
  static const Rgba bars[] = {rgb(235, 235, 235), rgb(235, 235, 16), rgb(16, 235, 235), rgb(16, 235, 16),
                              rgb(235, 16, 235),  rgb(235, 16, 16),  rgb(16, 16, 235),  rgb(16, 16, 16)};
  for (int i = 0; i < 8; ++i) pen.fill(inside(box({58 + 20.0f * i, 50}, {10, 13})), bars[i]);

  // Below it: grey steps, a grey ramp and a grating of narrowing lines.
  for (int i = 0; i < 6; ++i) {
    int g = 16 + 44 * i;
    pen.fill(inside(box({68 + 24.0f * i, 202}, {12, 8})), rgb(g, g, g));
  }
  pen.fill(inside(box({128, 220}, {60, 6})), linearGradient({68, 0}, dark, {188, 0}, light));
  for (int i = 0; i < 8; ++i) {
    float w = 4.0f - i * 0.4f;
    float x = 84 + i * 12.0f;
    pen.fill(inside(box({x, 236}, {w * 0.5f, 6})), dark);
    pen.fill(inside(box({x + w, 236}, {w * 0.5f, 6})), light);
  }

  // The dark band, with its own grid and the centre marks in dim grey.
  pen.fill(inside(band), bandBackground);
  gridLines(inBand, bandLine);
  pen.fill(inBand(ring(c, 58, 1.5f)), bandMark);
  pen.fill(box(c, {22, 0.9f}), bandMark);
  pen.fill(box(c, {0.9f, 22}), bandMark);

  pen.fill(ring(c, r - 2.5f, 3.5f), rgb(10, 10, 10));
  pen.fill(subtract(ring(c, r - 7, 1.0f), band), rgb(240, 240, 240));
  pen.fill(inBand(ring(c, r - 7, 1.0f)), bandMark);
}

}  // namespace art
