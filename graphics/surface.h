// A surface: one image held twice, as premultiplied pixel bytes in memory and
// as an OpenGL texture made lazily from them.
//
// The texture belongs to the OpenGL context that was current when it was made,
// identified by the host's context counter glfwGraphicsSeq. When the host opens
// a new window the counter moves on, and the next Bind builds a new texture
// from the bytes kept in memory: nothing is read from disk again.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/vantel_types.h"

class gxtkSurface : public Object {
 public:
  gxtkSurface() = default;
  gxtkSurface(const gxtkSurface&) = delete;
  gxtkSurface& operator=(const gxtkSurface&) = delete;
  // Does what Discard does.
  ~gxtkSurface() override;

  // Deletes the texture if it lives in the current context and releases the
  // pixel bytes; the surface cannot be drawn afterwards. Returns 0.
  virtual int Discard();
  // Image size in pixels (not the texture's).
  virtual int Width();
  virtual int Height();
  virtual int Loaded();
  virtual int OnUnsafeLoadComplete();

  // Makes the texture current, creating it in the current context first when
  // needed. Does nothing before the host has opened any window.
  void Bind();
  // Creates the texture in the current context if it has none there yet, so
  // that its texture-coordinate scales are known. Binds nothing otherwise.
  void PrepareTexture();
  // Adopts pixels (rows top to bottom, packed, allocated with malloc) of 1
  // (luminance), 2 (luminance, alpha), 3 (RGB) or 4 (RGBA) bytes per pixel
  // and premultiplies them. Nothing is uploaded here.
  void SetData(unsigned char* data, int width, int height, int bytesPerPixel);
  // Writes 0xAARRGGBB words (row r starts at source[r * pitch]) into the
  // rectangle at (x, y), premultiplied, and into the texture if it lives in
  // the current context. Only RGBA surfaces are written.
  void SetSubData(int x, int y, int width, int height, const int* source, int pitch);
  // An RGBA surface of the given size without pixel bytes yet.
  void SetEmpty(int width, int height);

  int BytesPerPixel() const { return bytesPerPixel; }
  // The OpenGL format of the pixels (GL_LUMINANCE ... GL_RGBA).
  int PixelFormat() const { return pixelFormat; }
  const unsigned char* PixelData() const { return pixelData.get(); }
  int ContextSeq() const { return contextSeq; }
  unsigned TextureId() const { return textureId; }
  // Texture coordinates per pixel: 1 / allocated texture width and height.
  float UScale() const { return uScale; }
  float VScale() const { return vScale; }

  // Makes every texture allocation at an exact size that is not a power of
  // two fail, as drivers without that support do, so that the fallback can
  // be exercised on a driver that has it.
  static bool m_refuseNonPowerOfTwo;

 private:
  struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };

  void ReleaseTexture();
  void CreateTexture();
  void AllocateTexture();
  void UploadRows(int x, int y, int width, int height);

  std::unique_ptr<unsigned char, FreeBytes> pixelData;
  int width = 0, height = 0;
  int bytesPerPixel = 0;
  int pixelFormat = 0;
  int contextSeq = -1;
  unsigned textureId = 0;
  float uScale = 0, vScale = 0;
};

// Premultiplies packed pixels in place: every colour byte c of a pixel with
// alpha a becomes c * a / 255, truncated. 1 and 3 bytes per pixel have no
// alpha and stay as they are.
void vt_graphics_Premultiply(unsigned char* pixels, int pixelCount, int bytesPerPixel);

// Decodes an image file (PNG and the other formats stb_image reads) from an
// open stream into pixels of the file's own channel count, rows top to
// bottom, allocated with malloc. Null when the data is not a readable image.
unsigned char* vt_graphics_DecodeImage(FILE* file, int& width, int& height, int& bytesPerPixel);
