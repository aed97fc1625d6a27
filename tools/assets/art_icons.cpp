// Small white symbols (tinted by the game when drawn), the icon sheet and
// the on-screen direction pad.
#include "art.h"
#include "art_common.h"
#include "assetkit/pixel_font.h"

namespace art {

using namespace assetkit;

namespace {
// Centre of the 32 x 32 design frame, about which the symbols and arrows rotate.
const Vec2 Centre{16, 16};
// Pure white with full alpha, so the game's tint colours the symbol unchanged.
const Rgba Ink{1, 1, 1, 1};
const Rgba Edge = rgb(10, 10, 40, 0.85f);

// The up arrow's tip is at y 5. Left, Right and Down are this same shape rotated about the centre,
// so all four arrows match.
Shape arrowUp() {
  return polygon({{16, 5}, {27, 17}, {20.5f, 17}, {20.5f, 27}, {11.5f, 27}, {11.5f, 17}, {5, 17}});
}

// A white symbol with a dark edge, so it reads on any background and under
// any tint.
void inkSymbol(Pen& pen, const Shape& s) {
  // The edge is grown 1.4 units and drawn first; the white fill then covers all but a rim around
  // it.
  pen.fill(grow(s, 1.4f), Edge);
  pen.fillBevel(s, solid(Ink), 1.5f, 0.25f);
}
}  // namespace

// Each case builds its shape from primitives combined with unite, subtract and intersect. Any
// value without a case falls back to a circle of radius 8.
Shape symbolShape(int symbol) {
  switch (symbol) {
    case Pause:
      return unite(box({11, 16}, {3.5f, 10}, 1.5f), box({21, 16}, {3.5f, 10}, 1.5f));
    case Cross:
      return unite(capsule({8, 8}, {24, 24}, 3.2f), capsule({24, 8}, {8, 24}, 3.2f));
    case Home:
      // The door box reaches y 28.5, past the walls' bottom at y 28, so the subtraction opens the
      // door through the bottom edge.
      return unite(polygon({{16, 4}, {29, 16}, {3, 16}}),
                   subtract(box({16, 21}, {9, 7}), box({16, 24}, {2.5f, 4.5f})));
    case Play:
      // Growing the triangle by 1.5 units both enlarges it and rounds its corners.
      return grow(polygon({{10, 7}, {25, 16}, {10, 25}}), 1.5f);
    case Stop:
      return box(Centre, {10, 10}, 2);
    case Cog:
      return subtract(gear(Centre, 8, 9.5f, 3.5f, 0.5f), circle(Centre, 4));
    case Ring:
      return ring(Centre, 13.5f, 1.6f);
    case Target:
      return unite({ring(Centre, 10, 1.4f), capsule({16, 2.5f}, {16, 10}, 1.3f), capsule({16, 22}, {16, 29.5f}, 1.3f),
                    capsule({2.5f, 16}, {10, 16}, 1.3f), capsule({22, 16}, {29.5f, 16}, 1.3f), circle(Centre, 2.5f)});
    case Speaker:
      // Each sound wave is a ring intersected with a box on its right, which keeps only the ring's
      // right-hand arc; the larger ring gets a taller box.
      return unite({box({8, 16}, {3.5f, 4.5f}), polygon({{8, 16}, {18, 6}, {18, 26}}),
                    intersect(ring({16, 16}, 9, 1.3f), box({27, 16}, {4, 9})),
                    intersect(ring({16, 16}, 13.5f, 1.3f), box({29, 16}, {4, 12}))});
    case Note:
      return unite({ellipse({11, 24}, 5, 4), box({15, 14}, {1.3f, 10}), polygon({{14, 4}, {25, 8}, {25, 13}, {14, 9}})});
    case Left:
      return rotate(arrowUp(), Centre, -90);
    case Right:
      return rotate(arrowUp(), Centre, 90);
    case Up:
      return arrowUp();
    case Down:
      return rotate(arrowUp(), Centre, 180);
    case Star:
      return star(Centre, 5, 13, 5.5f, 0);
    case Tick:
      return unite(capsule({6, 17}, {13, 24}, 2.8f), capsule({13, 24}, {26, 8}, 2.8f));
    case Question:
      // The box spans y 0 to 16, so only the top of the ring survives as the hook; the capsules
      // add the downward stroke and the stem, and the circle adds the dot.
      return unite({intersect(ring({16, 11}, 6.5f, 2.5f), box({16, 8}, {12, 8})), capsule({22.5f, 11}, {16, 18}, 2.5f),
                    capsule({16, 18}, {16, 20}, 2.5f), circle({16, 27}, 2.6f)});
    case Heart:
      return unite({circle({11, 12}, 6.5f), circle({21, 12}, 6.5f), polygon({{5, 14}, {27, 14}, {16, 27}})});
    case Bolt:
      return polygon({{19, 3}, {8, 18}, {15, 18}, {12, 29}, {24, 13}, {17, 13}});
    case Trophy:
      // The cup is a circle clipped to the band y 6 to 18, set on a stem and a base, with two
      // small rings as handles.
      return unite({intersect(circle({16, 8}, 10), box({16, 12}, {10, 6})), box({16, 20}, {2, 4}),
                    box({16, 26}, {7, 2.5f}, 1), ring({6, 11}, 3.5f, 1.2f), ring({26, 11}, 3.5f, 1.2f)});
    default:
      return circle(Centre, 8);
  }
}

void paintIcons(Pen& pen, int frame) {
  // Frame: symbol. 0 pause, 1 quit, 3 play, 6 highlight ring, 7 calibrate.
  static const int Symbols[16] = {Pause, Cross, Home,  Play, Stop, Cog,  Ring, Target,
                                   Speaker, Note, Left, Right, Up,  Down, Star, Tick};
  // Ring frames skip the inked edge: a wide translucent ring under a narrower opaque one gives a
  // soft edge.
  if (Symbols[frame] == Ring) {
    // The ring is drawn larger than the icons around them, so it stays thin
    // and soft-edged.
    pen.fill(ring(Centre, 14, 1.9f), rgb(255, 255, 255, 0.35f));
    pen.fill(ring(Centre, 14, 1.1f), Ink);
    return;
  }
  inkSymbol(pen, symbolShape(Symbols[frame]));
}

namespace {

// The pad's cross spans three frames each way; frames 1, 4, 5, 6 and 9 of a
// four-column sheet are its top, left, centre, right and bottom.
void paintPadPart(Pen& pen, int column, int row) {
  // Every cross frame paints the whole 96 x 96 pad, shifted by 32 units per column and row. For
  // frame 6 (column 2, row 1) the offset is (-64, -32), so the frame's area covers pad x 64 to 96
  // and y 32 to 64: the right arm.
  Pen pad = pen.nested({-32.0f * column, -32.0f * row}, 1.0f);
  Vec2 c{48, 48};
  Shape cross = solidify(unite(box(c, {14, 43}, 6), box(c, {43, 14}, 6)), {0, 0}, {96, 96}, pad.scale() * 2);
  pad.fill(grow(cross, 1.5f), Edge);
  pad.fillBevel(cross, radialGradient({40, 40}, 60, rgb(250, 250, 255), rgb(185, 190, 210)), 3.0f, 0.4f);
  for (int i = 0; i < 4; ++i) {
    // Four arrowheads, one near each arm's tip, made by rotating the top one about the pad centre.
    Shape arrow = rotate(polygon({{48, 10}, {56, 20}, {40, 20}}), c, 90.0f * i);
    pad.fill(arrow, rgb(90, 95, 130));
  }
  pad.fill(circle(c, 7), rgb(150, 155, 180));
  pad.fill(circle(c, 5.5f), radialGradient({50, 50}, 7, rgb(230, 230, 240), rgb(170, 175, 195)));
}

void paintRoundButton(Pen& pen, Rgba colour, char label, float radius) {
  Shape button = circle(Centre, radius);
  pen.fill(grow(button, 1.4f), Edge);
  pen.fillBevel(button, radialGradient({13, 12}, radius * 1.6f, lighten(colour, 0.35f), colour), 2.5f, 0.45f);
  // A label of 0 draws a plain button.
  if (label) {
    const Glyph& g = glyphFor(label);
    float cell = 2.2f;
    // The glyph is centred by its width and its 7-row height at 2.2 units per cell; a glyph 5 wide
    // starts at (10.5, 8.3).
    Vec2 origin{16 - g.width * cell / 2, 16 - 7 * cell / 2};
    pen.fill(glyphShape(g, origin + Vec2{0.6f, 0.6f}, cell), rgb(0, 0, 0, 0.35f));
    pen.fill(glyphShape(g, origin, cell), rgb(255, 255, 255));
  }
}

}  // namespace

void paintDpad(Pen& pen, int frame) {
  // The sheet has four columns, so frame 6 is column 2 of row 1.
  int column = frame % 4, row = frame / 4;
  bool crossPart = frame == 1 || frame == 4 || frame == 5 || frame == 6 || frame == 9;
  if (crossPart) return paintPadPart(pen, column, row);
  switch (frame) {
    case 0: return paintRoundButton(pen, rgb(215, 218, 232), 0, 13);
    case 2: return paintRoundButton(pen, rgb(60, 200, 90), 'A', 13);
    case 3: return paintRoundButton(pen, rgb(230, 60, 70), 'B', 13);
    case 7: return paintRoundButton(pen, rgb(60, 130, 240), 'X', 13);
    case 8: return paintRoundButton(pen, rgb(240, 200, 40), 'Y', 13);
    case 10: return paintRoundButton(pen, rgb(215, 218, 232), 0, 9);
    case 11: return paintRoundButton(pen, rgb(120, 120, 140), 'S', 11);
    default: {
      // Shoulder and menu buttons: rounded bars.
      Rgba colour = hueShift(rgb(200, 205, 225), 40.0f * frame);
      Shape bar = box(Centre, {13, 7}, 6);
      pen.fill(grow(bar, 1.4f), Edge);
      pen.fillBevel(bar, solid(colour), 2.5f, 0.45f);
      const char labels[] = {'L', 'R', 'M', 'P'};
      // Indexing with frame - 12 ties the four bar labels L, R, M and P to frames 12 to 15.
      const Glyph& g = glyphFor(labels[frame - 12]);
      // At 1.6 units per cell, an offset of 0.8 × width is half the glyph's width, which centres
      // it.
      pen.fill(glyphShape(g, {16 - g.width * 0.8f, 16 - 7 * 0.8f}, 1.6f), rgb(40, 40, 70));
    }
  }
}

}  // namespace art
