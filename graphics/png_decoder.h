// PNG decoding with libpng, a few rows at a time, into memory the caller
// provides: a surface decodes straight into the strips it uploads, so no
// copy of the whole image is ever made on the way to a texture.
//
// Pixels come out with 8 bits per channel in the file's own channel count:
// palettes become RGB (RGBA with a transparency chunk), grey below 8 bits
// is scaled up, 16-bit channels keep their high byte, a transparency chunk
// adds an alpha channel. Gamma and colour profiles are ignored.
#pragma once

#include <png.h>

#include <cstdio>

class gxtkPngDecoder {
 public:
  // Larger images are refused from the header, before anything their size
  // would need is allocated.
  static constexpr int MaxSide = 8192;

  // Reads the header from the stream's current position; the caller keeps
  // the stream open while rows are read and closes it afterwards.
  explicit gxtkPngDecoder(FILE* file);
  ~gxtkPngDecoder();
  gxtkPngDecoder(const gxtkPngDecoder&) = delete;
  gxtkPngDecoder& operator=(const gxtkPngDecoder&) = delete;

  // False once the header or any row could not be read, or memory ran out.
  bool Ok() const { return ok; }
  int Width() const { return width; }
  int Height() const { return height; }
  int BytesPerPixel() const { return bytesPerPixel; }
  size_t RowBytes() const { return static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel); }
  // Rows that can only be decoded together: all of them for an interlaced
  // file, whose passes each touch the whole image; otherwise 1.
  int RowsPerRead() const { return interlaced ? height : 1; }

  // Decodes the next count rows (a multiple of RowsPerRead) into rows,
  // packed. False, and Ok() false from then on, when the data is damaged.
  bool ReadRows(unsigned char* rows, int count);

 private:
  void ReadHeader();

  png_structp png = nullptr;
  png_infop info = nullptr;
  png_bytepp rowPointers = nullptr;  // for interlaced files
  bool ok = false;
  bool interlaced = false;
  int width = 0, height = 0, bytesPerPixel = 0;
  int rowsRead = 0;
};

// Decodes a whole PNG file from an open stream into pixels allocated with
// malloc (rows top to bottom, packed). Null when the data is not a readable
// PNG of at most MaxSide pixels a side, or memory runs out.
unsigned char* vt_graphics_DecodeImage(FILE* file, int& width, int& height, int& bytesPerPixel);
