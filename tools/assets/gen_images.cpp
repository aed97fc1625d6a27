// Writes every slot image at base, "-hd" and "-hd2" size and the default
// font, laid out as the asset table says; and the review contact sheet.
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "art.h"
#include "assetkit/pixel_font.h"
#include "game/core/asset_table.h"
#include "generators.h"
#include "host/window_icon.h"

using namespace assetkit;

// Creates the parent folders, then calls the writer. A folder error or a false result from the
// writer prints the path to stderr and returns false.
bool writeFile(const std::string& filePath, const std::function<bool(const std::string&)>& write) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), error);
  if (!error && write(filePath)) return true;
  std::fprintf(stderr, "cannot write %s\n", filePath.c_str());
  return false;
}

namespace {

// The icon's design frame, in design units.
constexpr int IconDesignSize = 32;

bool writeImage(const Canvas& canvas, const std::string& path) {
  return writeFile(path, [&](const std::string& file) { return canvas.writePng(file); });
}

}  // namespace

// When only is non-empty, just that slot is written, and the default font and the icons are
// skipped. A slot without a painter is reported and sets the result to false, but the loop carries
// on.
bool generateImages(const std::string& out, const std::string& only) {
  bool ok = true;
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    if (!only.empty() && only != slot.name) continue;
    const art::ImageArt* painter = art::findArt(slot.name);
    if (!painter) {
      std::fprintf(stderr, "no painter for %s\n", slot.name);
      ok = false;
      continue;
    }
    for (int factor : vt_assets::ResolutionFactors) {
      Canvas sheet = art::renderSheet(*painter, slot.frameWidth, slot.frameHeight, slot.frameCount, factor);
      // The write comes before && ok so it still runs after an earlier failure.
      ok = writeImage(sheet, out + "/" + vt_assets_ImageFile(slot, factor)) && ok;
    }
  }
  if (only.empty()) ok = writeImage(art::renderDefaultFont(), out + "/" + vt_assets::DefaultFontFile) && ok;
  if (only.empty()) ok = generateIcon(out) && ok;
  return ok;
}

// The pen scale maps the 32-unit design frame onto the whole canvas; for size 64 it is 2.
bool generateIcon(const std::string& out) {
  bool ok = true;
  for (const int size : vt_icon_Sizes) {
    Canvas canvas(size, size);
    Pen pen(canvas, size / static_cast<float>(IconDesignSize));
    art::paintAppIcon(pen);
    ok = writeImage(canvas, out + "/" + vt_icon_File(size)) && ok;
  }
  return ok;
}

namespace {

// Labels on the contact sheet, in the game's own font.
void label(Canvas& canvas, const std::string& text, int x, int y, int scale) {
  // The clip is the whole canvas, so a label is not limited to a frame.
  Pen pen(canvas, static_cast<float>(x), static_cast<float>(y), static_cast<float>(scale), 0, 0, canvas.width(),
          canvas.height());
  float at = 0;
  for (char ch : text) {
    const Glyph& g = glyphFor(static_cast<unsigned char>(ch));
    drawGlyph(pen, g, {at, 0}, 1.0f, solid(rgb(255, 255, 160)));
    // Each glyph advances by its width plus one unit of gap, multiplied by the pen's scale.
    at += g.width + 1;
  }
}

// A decoded PNG, freed when it goes.
class LoadedImage {
 public:
  explicit LoadedImage(const std::string& path) {
    int channels = 0;
    // Asking for 4 channels always gives RGBA bytes, whatever the file holds. A failed load leaves
    // pixels_ null, which ok() reports.
    pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels, 4);
  }
  ~LoadedImage() { stbi_image_free(pixels_); }
  // Copying is disabled so that only one object frees the pixels.
  LoadedImage(const LoadedImage&) = delete;
  LoadedImage& operator=(const LoadedImage&) = delete;

  bool ok() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  Rgba at(int x, int y) const {
    // The pixels are row-major, four bytes each; alpha is scaled to 0..1 for Rgba.
    const unsigned char* p = pixels_ + (static_cast<size_t>(y) * width_ + x) * 4;
    return rgb(p[0], p[1], p[2], p[3] / 255.0f);
  }

 private:
  int width_ = 0, height_ = 0;
  unsigned char* pixels_ = nullptr;
};

// Copies a frame onto the sheet inside a thin outline, so transparent
// margins show.
void placeFrame(Canvas& sheet, const LoadedImage& image, int srcX, int srcY, int w, int h, int x, int y) {
  const Rgba frameLine = rgb(90, 90, 150);
  // The outline lies one pixel outside the frame; running i from -1 to w also fills the corners.
  for (int i = -1; i <= w; ++i) sheet.blend(x + i, y - 1, frameLine, 1), sheet.blend(x + i, y + h, frameLine, 1);
  for (int i = 0; i < h; ++i) sheet.blend(x - 1, y + i, frameLine, 1), sheet.blend(x + w, y + i, frameLine, 1);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) sheet.blend(x + px, y + py, image.at(srcX + px, srcY + py), 1);
  }
}

}  // namespace

// Every image is read before any drawing, and the first file that cannot be read makes the
// function return false.
bool writeContactSheet(const std::string& path, const std::string& dataFolder, int factor, const std::string& only) {
  const int gap = 4 * factor, labelHeight = 14 * factor, sheetWidth = 1400 * factor;
  // Every image is decoded once; the first pass measures the sheet, the
  // second draws it.
  std::vector<const VtAssetImageSlot*> slots;
  std::vector<std::unique_ptr<LoadedImage>> images;
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    if (!only.empty() && only != slot.name) continue;
    const std::string file = vt_assets_ImageFile(slot, factor);
    auto image = std::make_unique<LoadedImage>(dataFolder + "/" + file);
    if (!image->ok()) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return false;
    }
    slots.push_back(&slot);
    images.push_back(std::move(image));
  }
  // Both passes run this same layout code, so the height measured with a null sheet matches what
  // the drawing pass uses.
  auto walk = [&](Canvas* sheet) {
    int y = gap;
    for (size_t n = 0; n < slots.size(); ++n) {
      const VtAssetImageSlot* slot = slots[n];
      const LoadedImage& image = *images[n];
      if (sheet) label(*sheet, vt_assets_ImageFile(*slot, factor), gap, y, factor);
      y += labelHeight;
      // perRow is the number of frame columns in the source image, used to find each frame's
      // position in it.
      int fw = slot->frameWidth * factor, fh = slot->frameHeight * factor, perRow = image.width() / fw, x = gap;
      for (int i = 0; i < slot->frameCount; ++i) {
        // A frame that would reach past the sheet's right margin wraps to a new row.
        if (x + fw + gap > sheetWidth) x = gap, y += fh + gap + labelHeight / 2;
        if (sheet) placeFrame(*sheet, image, (i % perRow) * fw, (i / perRow) * fh, fw, fh, x, y);
        x += fw + gap;
      }
      y += fh + gap + labelHeight;
    }
    return y;
  };
  const int height = walk(nullptr);
  Canvas sheet(sheetWidth, height);
  // The background box is one pixel larger than half the sheet each way, so it covers every pixel.
  Pen(sheet, 1.0f).fill(box({sheetWidth / 2.0f, height / 2.0f}, {sheetWidth / 2.0f + 1, height / 2.0f + 1}),
                        rgb(0, 0, 80));
  walk(&sheet);
  return sheet.writePng(path);
}
