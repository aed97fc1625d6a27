#include "art.h"

#include "assetkit/pixel_font.h"

namespace art {

using namespace assetkit;

const std::vector<ImageArt>& slotImages() {
  static const std::vector<ImageArt> images = {
      // Two columns put the two blocks (frames 8 and 9) side by side at the
      // sheet's edges with block bodies (10 and 11) under them, so a
      // renderer that samples a texel across a frame edge still finds
      // block there.
      {"gfx", 2, paintGfx},
      {"BadgesA", 8, paintBadges},
      {"fonts/editundo", 16, paintFont},
      {"common/Testcard_Circle", 1, paintTestcard},
      {"common/DorvLogo", 1, paintMakerLogo},
      {"common/dpad", 4, paintDpad},
      {"common/Buttons", 4, paintButtons},
      {"parts", 16, paintParts},
      {"common/icons", 4, paintIcons},
      {"logo", 1, paintLogo},
      // One row, so the backdrop's top and bottom edges touch no other frame.
      {"menu", 4, paintMenu},
  };
  return images;
}

const ImageArt* findArt(const std::string& name) {
  for (const ImageArt& art : slotImages()) {
    if (art.name == name) return &art;
  }
  return nullptr;
}

Canvas renderSheet(const ImageArt& art, int frameWidth, int frameHeight, int frameCount, int factor) {
  int rows = (frameCount + art.columns - 1) / art.columns;
  int fw = frameWidth * factor, fh = frameHeight * factor;
  Canvas canvas(fw * art.columns, fh * rows);
  for (int i = 0; i < frameCount; ++i) {
    int x = (i % art.columns) * fw, y = (i / art.columns) * fh;
    Pen pen(canvas, static_cast<float>(x), static_cast<float>(y), static_cast<float>(factor), x, y, fw, fh);
    art.paint(pen, i);
  }
  return canvas;
}

Canvas renderDefaultFont() {
  // 96 cells of 9 x 12 pixels: a one-pixel border left and right of a
  // seven-pixel glyph area, for the codes 32 to 127.
  const int cellWidth = 9, height = 12;
  Canvas canvas(cellWidth * 96, height);
  Pen pen(canvas, 1.0f);
  for (int i = 0; i < 96; ++i) {
    const Glyph& g = glyphFor(32 + i);
    int left = i * cellWidth + 1 + (7 - g.width) / 2;
    drawGlyph(pen, g, {static_cast<float>(left), 1.0f}, 1.0f, solid({1, 1, 1, 1}));
  }
  return canvas;
}

void paintFont(Pen& pen, int frame) {
  // Frame k shows code k + 32. Every glyph starts three pixels left of the
  // cell centre, where the bitmap text puts its pen, so the per-character
  // advance adjustments leave even gaps.
  const Glyph& g = glyphFor(32 + frame);
  Vec2 origin{5, 4};
  drawGlyph(pen, g, origin + Vec2{1, 1}, 1.0f, solid(rgb(0, 0, 20, 0.55f)));
  drawGlyph(pen, g, origin, 1.0f, solid({1, 1, 1, 1}));
}

}  // namespace art
