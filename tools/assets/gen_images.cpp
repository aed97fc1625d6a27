// Writes every slot image at base, "-hd" and "-hd2" size and the default
// font, laid out as the asset table says; and the review contact sheet.
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>

#include "art.h"
#include "assetkit/pixel_font.h"
#include "game/frontend/asset_table.h"
#include "generators.h"

using namespace assetkit;

bool prepareFolder(const std::string& filePath) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), error);
  return !error;
}

namespace {

bool writeImage(const Canvas& canvas, const std::string& path) {
  if (prepareFolder(path) && canvas.writePng(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

bool generateImages(const std::string& out, const std::string& only) {
  bool ok = true;
  for (const AssetImageSlot& slot : vt_assets_ImageSlots) {
    if (!only.empty() && only != slot.name) continue;
    const art::ImageArt* painter = art::findArt(slot.name);
    if (!painter) {
      std::fprintf(stderr, "no painter for %s\n", slot.name);
      ok = false;
      continue;
    }
    for (int factor : vt_assets_ResolutionFactors) {
      Canvas sheet = art::renderSheet(*painter, slot.frameWidth, slot.frameHeight, slot.frameCount, factor);
      ok = writeImage(sheet, out + "/" + vt_assets_ImageFile(slot, factor)) && ok;
    }
  }
  if (only.empty()) ok = writeImage(art::renderDefaultFont(), out + "/" + vt_assets_DefaultFontFile) && ok;
  return ok;
}

namespace {

// Labels on the contact sheet, in the game's own font.
void label(Canvas& canvas, const std::string& text, int x, int y, int scale) {
  Pen pen(canvas, static_cast<float>(x), static_cast<float>(y), static_cast<float>(scale), 0, 0, canvas.width(),
          canvas.height());
  float at = 0;
  for (char ch : text) {
    const Glyph& g = glyphFor(static_cast<unsigned char>(ch));
    drawGlyph(pen, g, {at, 0}, 1.0f, solid(rgb(255, 255, 160)));
    at += g.width + 1;
  }
}

struct Loaded {
  int width = 0, height = 0;
  unsigned char* pixels = nullptr;
};

}  // namespace

bool writeContactSheet(const std::string& path, const std::string& dataFolder, int factor, const std::string& only) {
  const int gap = 4 * factor, labelHeight = 14 * factor, sheetWidth = 1400 * factor;
  struct Placed {
    int x, y, srcX, srcY, w, h, frame;
    std::string file;
  };
  std::vector<Placed> frames;
  std::vector<std::pair<std::string, std::pair<int, int>>> titles;
  std::vector<std::pair<std::string, Loaded>> images;
  int y = gap;
  for (const AssetImageSlot& slot : vt_assets_ImageSlots) {
    if (!only.empty() && only != slot.name) continue;
    std::string file = vt_assets_ImageFile(slot, factor);
    Loaded image;
    int channels = 0;
    image.pixels = stbi_load((dataFolder + "/" + file).c_str(), &image.width, &image.height, &channels, 4);
    if (!image.pixels) {
      std::fprintf(stderr, "cannot read %s\n", file.c_str());
      return false;
    }
    images.push_back({file, image});
    titles.push_back({file, {gap, y}});
    y += labelHeight;
    int fw = slot.frameWidth * factor, fh = slot.frameHeight * factor;
    int perRow = image.width / fw, x = gap;
    for (int i = 0; i < slot.frameCount; ++i) {
      if (x + fw + gap > sheetWidth) {
        x = gap;
        y += fh + gap + labelHeight / 2;
      }
      frames.push_back({x, y, (i % perRow) * fw, (i / perRow) * fh, fw, fh, i, file});
      x += fw + gap;
    }
    y += fh + gap + labelHeight;
  }
  Canvas sheet(sheetWidth, y);
  Pen background(sheet, 1.0f);
  background.fill(box({sheetWidth / 2.0f, y / 2.0f}, {sheetWidth / 2.0f + 1, y / 2.0f + 1}), rgb(0, 0, 80));
  for (auto& [file, at] : titles) label(sheet, file, at.first, at.second, factor);
  for (const Placed& f : frames) {
    const Loaded* source = nullptr;
    for (auto& [name, image] : images) {
      if (name == f.file) source = &image;
    }
    // A frame outline shows the cell, so transparent margins are visible.
    for (int i = -1; i <= f.w; ++i) {
      sheet.blend(f.x + i, f.y - 1, rgb(90, 90, 150), 1);
      sheet.blend(f.x + i, f.y + f.h, rgb(90, 90, 150), 1);
    }
    for (int i = 0; i < f.h; ++i) {
      sheet.blend(f.x - 1, f.y + i, rgb(90, 90, 150), 1);
      sheet.blend(f.x + f.w, f.y + i, rgb(90, 90, 150), 1);
    }
    for (int py = 0; py < f.h; ++py) {
      for (int px = 0; px < f.w; ++px) {
        const unsigned char* p = source->pixels + ((f.srcY + py) * source->width + f.srcX + px) * 4;
        sheet.blend(f.x + px, f.y + py, rgb(p[0], p[1], p[2], p[3] / 255.0f), 1);
      }
    }
  }
  for (auto& [name, image] : images) stbi_image_free(image.pixels);
  return sheet.writePng(path);
}
