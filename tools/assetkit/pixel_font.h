// The game's own pixel font: a bit pattern per character code 32 to 159,
// designed on a grid 9 rows high (capitals and ascenders in rows 0 to 6,
// descenders in rows 7 and 8). Glyphs are 5 pixels wide for most
// characters; narrower or wider ones match the bitmap text's per-character
// advance adjustments.
#pragma once

#include <string>
#include <vector>

#include "assetkit/canvas.h"

namespace assetkit {

struct Glyph {
  int width = 0;                  // columns of the design
  std::vector<std::string> rows;  // 9 rows of '#' (ink) and '.' (empty)
  bool ink(int x, int y) const;
};

inline constexpr int GlyphRows = 9;
inline constexpr int FirstGlyph = 32;
inline constexpr int LastGlyph = 159;

// The design of one code; an empty glyph for codes without one.
const Glyph& glyphFor(int code);

// Draws a glyph with its top-left design pixel at design point origin,
// each design pixel `cell` units wide. At a pen scale of one pixel per
// design pixel the pixels are set exactly; at larger scales the design is
// drawn as a smoothed outline (diagonal steps joined), so it stays crisp.
void drawGlyph(Pen& pen, const Glyph& glyph, Vec2 origin, float cell, const Paint& paint);
// The glyph's ink as a shape (square pixels, diagonal steps joined), for
// outlines and display lettering.
Shape glyphShape(const Glyph& glyph, Vec2 origin, float cell);
// Width in design pixels of a word set with one empty column between glyphs.
int wordWidth(const std::string& text);
Shape wordShape(const std::string& text, Vec2 origin, float cell);

}  // namespace assetkit
