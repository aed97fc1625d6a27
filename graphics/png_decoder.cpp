/*
 * Wraps libpng's row reader. The constructor reads and checks the header and sets transforms so
 * that rows come out as packed 8-bit channels. ReadRows then decodes rows in order, and
 * vt_graphics_DecodeImage drives both to fill one malloc block. Every libpng call runs after a
 * setjmp in the same function, and StopOnError jumps back to it, so a libpng error becomes ok
 * being false.
 */
#include "graphics/png_decoder.h"

#include <csetjmp>
#include <cstdlib>
#include <memory>

// libpng reports errors by jumping back to the setjmp of the calling
// function, so the functions that call it hold no objects with destructors.

namespace {

// libpng requires that an error handler not return, so it jumps back to the setjmp of the running
// call.
void StopOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

gxtkPngDecoder::gxtkPngDecoder(FILE* file) {
  // Each early return leaves ok false, its initial value, so Ok() reports the failure.
  if (!file) return;
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnError, IgnoreWarning);
  if (!png) return;
  info = png_create_info_struct(png);
  if (!info) return;
  png_init_io(png, file);
  ReadHeader();
}

gxtkPngDecoder::~gxtkPngDecoder() {
  // The info struct is passed only if it was created.
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::free(rowPointers);
}

void gxtkPngDecoder::ReadHeader() {
  // A libpng error in any call below lands here and leaves ok false.
  if (setjmp(png_jmpbuf(png))) {
    ok = false;
    return;
  }
  // The size limits make libpng refuse the header itself; every chunk but
  // the pixels, the palette and its transparency is skipped unread.
  png_set_user_limits(png, MaxSide, MaxSide);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  png_set_strip_16(png);
  png_set_palette_to_rgb(png);
  png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // The count of passes is 1 for a plain file and more than 1 for an interlaced one, which has to
  // be read whole.
  interlaced = png_set_interlace_handling(png) > 1;
  // Updating the info makes the channel count and row bytes reflect the transforms set above.
  png_read_update_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  bytesPerPixel = png_get_channels(png, info);
  // The row size check confirms that the transforms produced one byte per channel.
  ok = width > 0 && height > 0 && width <= MaxSide && height <= MaxSide && bytesPerPixel >= 1 &&
       bytesPerPixel <= 4 && png_get_rowbytes(png, info) == RowBytes();
  if (ok && interlaced) {
    rowPointers = static_cast<png_bytepp>(std::calloc(static_cast<size_t>(height), sizeof(png_bytep)));
    ok = rowPointers != nullptr;
  }
}

bool gxtkPngDecoder::ReadRows(unsigned char* rows, int count) {
  // For an interlaced file, RowsPerRead is the height, so only a single call for every row can
  // pass. A plain file takes any count up to the rows that remain.
  if (!ok || count <= 0 || count % RowsPerRead() != 0 || count > height - rowsRead) return ok = false;
  // A new setjmp is needed because the jump buffer must belong to a function that is still running
  // when libpng fails.
  if (setjmp(png_jmpbuf(png))) return ok = false;
  if (interlaced) {
    for (int r = 0; r < height; ++r) rowPointers[r] = rows + static_cast<size_t>(r) * RowBytes();
    // png_read_image runs all the passes over rows packed RowBytes apart.
    png_read_image(png, rowPointers);
  } else {
    for (int r = 0; r < count; ++r) png_read_row(png, rows + static_cast<size_t>(r) * RowBytes(), nullptr);
  }
  rowsRead += count;
  return true;
}

unsigned char* vt_graphics_DecodeImage(FILE* file, int& width, int& height, int& bytesPerPixel) {
  gxtkPngDecoder decoder(file);
  if (!decoder.Ok()) return nullptr;
  // The buffer is freed on any early return and handed to the caller only on success.
  std::unique_ptr<unsigned char, decltype(&std::free)> pixels(
      static_cast<unsigned char*>(std::malloc(decoder.RowBytes() * static_cast<size_t>(decoder.Height()))), &std::free);
  if (!pixels || !decoder.ReadRows(pixels.get(), decoder.Height())) return nullptr;
  width = decoder.Width();
  height = decoder.Height();
  bytesPerPixel = decoder.BytesPerPixel();
  return pixels.release();
}
