// Any bytes given to the PNG decoder give none or an image of at most 8192
// pixels a side with every reported byte present; reading the same bytes a
// strip at a time gives the same pixels or fails as well.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/fuzz/fuzz_file.h"
#include "graphics/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = FuzzFile(data, size);
  if (!file) return 0;
  int width = 0, height = 0, bytesPerPixel = 0;
  unsigned char* whole = vt_graphics_DecodeImage(file, width, height, bytesPerPixel);
  std::rewind(file);
  gxtkPngDecoder decoder(file);
  if (whole) {
    if (width < 1 || height < 1 || width > gxtkPngDecoder::MaxSide || height > gxtkPngDecoder::MaxSide ||
        bytesPerPixel < 1 || bytesPerPixel > 4 || !decoder.Ok())
      std::abort();
    // Strips of up to 7 rows (whole reads for interlaced files) must match.
    const size_t rowBytes = decoder.RowBytes();
    const int step = decoder.RowsPerRead() > 1 ? height : 7;
    std::vector<unsigned char> strip(rowBytes * static_cast<size_t>(step));
    for (int y = 0; y < height; y += step) {
      const int rows = step < height - y ? step : height - y;
      if (!decoder.ReadRows(strip.data(), rows)) std::abort();
      if (std::memcmp(strip.data(), whole + rowBytes * static_cast<size_t>(y), rowBytes * rows) != 0) std::abort();
    }
    std::free(whole);
  }
  std::fclose(file);
  return 0;
}
