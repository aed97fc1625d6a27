// The PNG decoder: every kind of PNG comes out as the bytes stb_image gives
// for it (the game's pixels stay what they were), row strips equal the whole
// image, and sizes beyond the limit are refused from the header alone.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/png_decoder.h"
#include "tests/graphics/gl_support.h"
#include "tests/graphics/largest_allocation.h"

using namespace gfxtest;

namespace {

using Pixels = std::unique_ptr<unsigned char, decltype(&std::free)>;

struct Decoded {
  int width = 0, height = 0, bytesPerPixel = 0;
  std::vector<unsigned char> bytes;
  bool ok = false;
};

Decoded DecodeFile(const std::string& path) {
  Decoded d;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return d;
  Pixels pixels(vt_graphics_DecodeImage(file, d.width, d.height, d.bytesPerPixel), &std::free);
  std::fclose(file);
  if (!pixels) return d;
  d.ok = true;
  d.bytes.assign(pixels.get(), pixels.get() + static_cast<size_t>(d.width) * d.height * d.bytesPerPixel);
  return d;
}

Decoded DecodeWithStb(const std::string& path) {
  Decoded d;
  Pixels pixels(stbi_load(path.c_str(), &d.width, &d.height, &d.bytesPerPixel, 0), &std::free);
  if (!pixels) return d;
  d.ok = true;
  d.bytes.assign(pixels.get(), pixels.get() + static_cast<size_t>(d.width) * d.height * d.bytesPerPixel);
  return d;
}

// A PNG chunk: length, type, body, CRC.
std::string Chunk(const char* type, const std::string& body) {
  std::string out;
  const auto put32 = [&out](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  put32(static_cast<uint32_t>(body.size()));
  const std::string typed = std::string(type) + body;
  out += typed;
  put32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  return out;
}

// A valid RGBA PNG of the given size whose pixels are all transparent black.
// Each row is deflated after a full flush, which makes every row after the
// first compress to the same bytes: a huge image is written without ever
// compressing more than three rows.
std::string BlankPng(uint32_t width, uint32_t height) {
  const auto bigEndian = [](uint32_t v) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    return out;
  };
  std::string header = bigEndian(width) + bigEndian(height);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filter 0, no interlace
  std::vector<unsigned char> row(1 + static_cast<size_t>(width) * 4, 0);
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  const auto feed = [&](bool withRow, int flush) {
    std::string compressed;
    std::vector<unsigned char> out(1 << 16);
    z.next_in = row.data();
    z.avail_in = withRow ? static_cast<uInt>(row.size()) : 0;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      compressed.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
    return compressed;
  };
  std::string data = feed(true, Z_FULL_FLUSH);
  if (height > 1) {
    const std::string repeated = feed(true, Z_FULL_FLUSH);
    EXPECT_EQ(feed(true, Z_FULL_FLUSH), repeated) << "rows after a full flush compress alike";
    data.reserve(data.size() + repeated.size() * (height - 1) + 16);
    for (uint32_t y = 1; y < height; ++y) data += repeated;
  }
  std::string end = feed(false, Z_FINISH);
  deflateEnd(&z);
  // The stream ends with the Adler-32 of all the rows: over zeros its low
  // half stays 1 and its high half counts the bytes.
  const uint64_t bytes = static_cast<uint64_t>(row.size()) * height;
  end.replace(end.size() - 4, 4, bigEndian(static_cast<uint32_t>((bytes % 65521) << 16 | 1)));
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", data + end) +
         Chunk("IEND", "");
}

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

TEST(PngDecoder, EveryKindOfPngDecodesAsBefore) {
  // ImageMagick writes each kind from one colourful picture with a
  // transparent corner.
  const struct {
    const char* name;
    const char* options;
    int bytesPerPixel;
  } kinds[] = {
      {"rgba8", "PNG32:", 4},
      {"rgb8", "-alpha off PNG24:", 3},
      {"grey8", "-alpha off -colorspace Gray -define png:color-type=0 PNG:", 1},
      {"grey-alpha8", "-colorspace Gray -define png:color-type=4 PNG:", 2},
      {"grey1", "-alpha off -colorspace Gray -threshold 50% -define png:bit-depth=1 -define png:color-type=0 PNG:",
       1},
      {"palette", "-alpha off -colors 64 PNG8:", 3},
      {"palette-transparent", "-colors 64 PNG8:", 4},
      {"rgba16", "PNG64:", 4},
      {"rgb16", "-alpha off PNG48:", 3},
      {"interlaced", "-interlace PNG PNG32:", 4},
      {"interlaced-palette", "-alpha off -colors 64 -interlace PNG PNG8:", 3},
  };
  TempDir dir;
  for (const auto& kind : kinds) {
    const std::string path = dir.File(std::string(kind.name) + ".png");
    const std::string command = std::string("convert -seed 7 -size 37x23 plasma:fractal -alpha set -region 9x7+0+0 ") +
                                "-alpha transparent +region " + kind.options + path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Decoded ours = DecodeFile(path), stb = DecodeWithStb(path);
    ASSERT_TRUE(ours.ok) << kind.name;
    ASSERT_TRUE(stb.ok) << kind.name;
    EXPECT_EQ(ours.bytesPerPixel, kind.bytesPerPixel) << kind.name;
    EXPECT_EQ((std::pair{ours.width, ours.height}), (std::pair{37, 23})) << kind.name;
    EXPECT_EQ(ours.bytesPerPixel, stb.bytesPerPixel) << kind.name;
    EXPECT_TRUE(ours.bytes == stb.bytes) << kind.name << ": the pixels differ from stb_image's";
  }
}

TEST(PngDecoder, RowsReadInStripsEqualTheWholeImage) {
  TempDir dir;
  const std::string path = dir.File("pattern.png");
  const std::vector<unsigned char> image =
      MakeRgba(21, 50, [](int x, int y) { return std::vector<int>{x * 12, y * 5, (x * y) % 256, 255 - y}; });
  ASSERT_TRUE(WritePng(path, 21, 50, 4, image));
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  gxtkPngDecoder decoder(file);
  ASSERT_TRUE(decoder.Ok());
  EXPECT_EQ(decoder.RowsPerRead(), 1);
  std::vector<unsigned char> rows(decoder.RowBytes() * 50);
  int y = 0;
  for (int count : {1, 4, 7, 10, 13, 15}) {
    ASSERT_TRUE(decoder.ReadRows(rows.data() + decoder.RowBytes() * y, count)) << "at row " << y;
    y += count;
  }
  EXPECT_FALSE(decoder.ReadRows(rows.data(), 1)) << "no rows are left";
  std::fclose(file);
  EXPECT_TRUE(rows == image);
}

// A side above 8192 pixels is refused from the header: nothing near the
// size of the pixels is ever asked for. The oversized file is a real one,
// 16384 by 16384 pixels deflated into about a megabyte.
TEST(PngDecoder, OversizedImagesAreRefusedFromTheHeader) {
  const struct {
    uint32_t width, height;
    bool loads;
  } sizes[] = {
      {8192, 1, true}, {1, 8192, true}, {8193, 1, false}, {1, 8193, false}, {16384, 16384, false},
  };
  constexpr size_t SmallRequest = 1 << 20;  // libpng's and zlib's own buffers are far below
  TempDir dir;
  for (const auto& size : sizes) {
    const std::string path = dir.File("blank.png");
    WriteFile(path, BlankPng(size.width, size.height));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file);
    std::fseek(file, 0, SEEK_END);
    const long fileBytes = std::ftell(file);
    std::rewind(file);
    int width = 0, height = 0, bytesPerPixel = 0;
    LargestAllocationScope watch;
    Pixels pixels(vt_graphics_DecodeImage(file, width, height, bytesPerPixel), &std::free);
    const size_t largest = watch.Bytes();
    std::fclose(file);
    EXPECT_EQ(pixels != nullptr, size.loads) << size.width << " x " << size.height;
    if (!size.loads) {
      EXPECT_LT(largest, SmallRequest) << size.width << " x " << size.height;
    }
    if (size.width == 16384) {
      EXPECT_GT(fileBytes, 500000) << "the oversized file holds all its pixels";
    }
  }
}

TEST(PngDecoder, DamagedFilesGiveNone) {
  TempDir dir;
  std::vector<unsigned char> png;
  stbi_write_png_to_func(
      [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::vector<unsigned char>*>(out);
        bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &png, 16, 16, 4, MakeRgba(16, 16, [](int x, int y) { return std::vector<int>{x * 9, y * 9, 7, 255}; }).data(),
      64);
  const std::string whole(png.begin(), png.end());
  std::string badCrc = whole;
  badCrc[29] ^= 1;  // the IHDR chunk's CRC
  std::string badSize = whole;
  badSize[16] = badSize[17] = badSize[18] = badSize[19] = '\0';  // width 0
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"empty", ""},
      {"signature only", whole.substr(0, 8)},
      {"truncated pixels", whole.substr(0, whole.size() - 30)},
      {"header CRC", badCrc},
      {"zero width", badSize},
      {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
  };
  for (const auto& file : files) {
    const std::string path = dir.File("damaged.png");
    WriteFile(path, file.bytes);
    EXPECT_FALSE(DecodeFile(path).ok) << file.name;
  }
  WriteFile(dir.File("whole.png"), whole);
  EXPECT_TRUE(DecodeFile(dir.File("whole.png")).ok);
}

}  // namespace
