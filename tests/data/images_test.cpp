// What the images show: every frame has artwork, the font's glyphs sit in
// the middle of their cells, and the pictures that repeat join without a
// seam.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/data/data_reading.h"
#include "game/core/asset_table.h"

namespace {

struct Box {
  int x, y, w, h;
};

// Frame i of a grid of fw x fh frames, read left to right, top to bottom.
Box FrameBox(const DecodedImage& image, int i, int fw, int fh) {
  int perRow = image.width / fw;
  return {(i % perRow) * fw, (i / perRow) * fh, fw, fh};
}

int InkPixels(const DecodedImage& image, Box b, int minAlpha) {
  int count = 0;
  for (int y = b.y; y < b.y + b.h; ++y) {
    for (int x = b.x; x < b.x + b.w; ++x) count += image.Alpha(x, y) >= minAlpha;
  }
  return count;
}

// Mean difference of the colour channels (premultiplied) of two rows.
double RowDifference(const DecodedImage& a, Box fa, int ya, const DecodedImage& b, Box fb, int yb) {
  double sum = 0;
  for (int x = 0; x < fa.w; ++x) {
    const unsigned char* p = a.At(fa.x + x, fa.y + ya);
    const unsigned char* q = b.At(fb.x + x, fb.y + yb);
    for (int c = 0; c < 3; ++c) sum += std::fabs(p[c] * p[3] / 255.0 - q[c] * q[3] / 255.0);
  }
  return sum / (fa.w * 3);
}

double LargestRowStep(const DecodedImage& image, Box f) {
  double step = 0;
  for (int y = 0; y + 1 < f.h; ++y) step = std::max(step, RowDifference(image, f, y, image, f, y + 1));
  return step;
}

TEST(Images, EveryFrameHasArtwork) {
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    for (int factor : vt_assets::ResolutionFactors) {
      DecodedImage image = ReadImage(vt_assets_ImageFile(slot, factor));
      ASSERT_TRUE(image.ok);
      for (int i = 0; i < slot.frameCount; ++i) {
        int code = vt_assets::FontFirstChar + i;
        bool fontFrame = slot.slot == vt_assets::FontSlot;
        // Every printable ASCII character is designed; the space is empty.
        bool expectInk = !fontFrame || (code > 32 && code < 127);
        if (!expectInk && code != 32) continue;
        Box b = FrameBox(image, i, slot.frameWidth * factor, slot.frameHeight * factor);
        EXPECT_EQ(InkPixels(image, b, 128) > 0, expectInk) << slot.name << " " << factor << " frame " << i;
      }
    }
  }
}

// The pictures drawn whole on their own (the title, the maker's mark, the
// round test card) keep clear of their frame's edges: nothing in them is
// cut off. The outermost design pixel all round is transparent at every
// resolution.
TEST(Images, PicturesStandWholeInsideTheirFrames) {
  for (int slotNumber : {vt_assets::TitleLogoSlot, vt_assets::MakerLogoSlot, vt_assets::TestCardSlot}) {
    const VtAssetImageSlot* slot = vt_assets_FindImageSlot(slotNumber);
    ASSERT_NE(slot, nullptr);
    for (int factor : vt_assets::ResolutionFactors) {
      SCOPED_TRACE(vt_assets_ImageFile(*slot, factor));
      DecodedImage image = ReadImage(vt_assets_ImageFile(*slot, factor));
      ASSERT_TRUE(image.ok);
      const Box frame = FrameBox(image, 0, slot->frameWidth * factor, slot->frameHeight * factor);
      const int edge = factor;  // one design pixel
      const struct {
        const char* name;
        Box box;
      } edges[] = {
          {"top rows", {frame.x, frame.y, frame.w, edge}},
          {"bottom rows", {frame.x, frame.y + frame.h - edge, frame.w, edge}},
          {"left columns", {frame.x, frame.y, edge, frame.h}},
          {"right columns", {frame.x + frame.w - edge, frame.y, edge, frame.h}},
      };
      for (const auto& e : edges) EXPECT_EQ(InkPixels(image, e.box, 1), 0) << e.name;
    }
  }
}

TEST(Images, FontGlyphsSitCentredInTheirCells) {
  const VtAssetImageSlot* font = vt_assets_FindImageSlot(vt_assets::FontSlot);
  ASSERT_NE(font, nullptr);
  DecodedImage image = ReadImage(vt_assets_ImageFile(*font, 1));
  ASSERT_TRUE(image.ok);
  for (int code = 33; code < 127; ++code) {
    Box cell = FrameBox(image, code - 32, 16, 16);
    // The bright glyph pixels, leaving out the soft shadow.
    int left = 16, right = -1, top = 16, bottom = -1;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const unsigned char* p = image.At(cell.x + x, cell.y + y);
        if (p[3] < 200 || p[0] < 200) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    SCOPED_TRACE(static_cast<char>(code));
    ASSERT_GE(right, 0);
    bool wide = code == 'm' || code == 'w' || code == 'M' || code == 'W';
    EXPECT_LE(right - left + 1, wide ? 7 : 5);  // leaves a gap at an advance of 7
    EXPECT_LE(bottom - top + 1, 9);              // fits a line height of 10
    EXPECT_NEAR((left + right + 1) / 2.0, 8.0, 3.0);
    EXPECT_NEAR((top + bottom + 1) / 2.0, 8.0, 3.5);
  }
}

TEST(Images, BackdropRepeatsDownwardsAndBlocksStackWithoutASeam) {
  const VtAssetImageSlot* menu = vt_assets_FindImageSlot(99);
  const VtAssetImageSlot* tiles = vt_assets_FindImageSlot(1);
  ASSERT_TRUE(menu && tiles);
  for (int factor : vt_assets::ResolutionFactors) {
    SCOPED_TRACE(factor);
    DecodedImage backdrop = ReadImage(vt_assets_ImageFile(*menu, factor));
    ASSERT_TRUE(backdrop.ok);
    Box f = FrameBox(backdrop, 0, 256 * factor, 256 * factor);
    // Its bottom row meets its own top row when repeated.
    EXPECT_LE(RowDifference(backdrop, f, f.h - 1, backdrop, f, 0), LargestRowStep(backdrop, f) + 1.0);
    // Frame 9 (a block under a block) continues both frame 8 and itself.
    DecodedImage sheet = ReadImage(vt_assets_ImageFile(*tiles, factor));
    ASSERT_TRUE(sheet.ok);
    Box top = FrameBox(sheet, 8, 32 * factor, 32 * factor), under = FrameBox(sheet, 9, 32 * factor, 32 * factor);
    double inside = LargestRowStep(sheet, under) + 1.0;
    EXPECT_LE(RowDifference(sheet, top, top.h - 1, sheet, under, 0), inside);
    EXPECT_LE(RowDifference(sheet, under, under.h - 1, sheet, under, 0), inside);
    // A renderer that samples one texel past a block's side or bottom edge
    // still finds block there (or the sheet's own edge), so rows of blocks
    // show no gaps.
    for (Box block : {top, under}) {
      int below = block.y + block.h;
      if (below < sheet.height) {
        EXPECT_LE(RowDifference(sheet, block, block.h - 1, sheet, {block.x, below, block.w, 1}, 0), inside);
      }
      for (int x : {block.x - 1, block.x + block.w}) {
        if (x < 0 || x >= sheet.width) continue;
        for (int y = block.y; y < block.y + block.h; ++y) EXPECT_EQ(sheet.Alpha(x, y), 255) << "column " << x;
      }
    }
  }
}

}  // namespace
