// Pieces shared by several sheets, so the same ball, gem and blocks appear
// on the play sheet, the buttons and the badges.
#pragma once

#include "assetkit/canvas.h"

namespace art {

struct BlockPalette {
  assetkit::Rgba body, light, dark, cap;
};
extern const BlockPalette BlockPalettes[5];

// These draw in a 32 x 32 design frame centred on (16, 16).
void paintBall(assetkit::Pen pen, assetkit::Rgba base, float radius);
void paintGem(assetkit::Pen pen, assetkit::Rgba base);
void paintBlock(assetkit::Pen pen, const BlockPalette& palette, bool cap);

// White symbol shapes in a 32 x 32 design frame, for icons and buttons.
assetkit::Shape symbolShape(int symbol);
enum Symbol {
  Pause, Cross, Home, Play, Stop, Cog, Ring, Target, Speaker, Note,
  Left, Right, Up, Down, Star, Tick, Question, Heart, Bolt, Trophy,
  SymbolCount
};

}  // namespace art
