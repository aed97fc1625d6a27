// A surface: one image as an OpenGL texture, made lazily, and as premultiplied
// pixel bytes in memory while they are needed.
//
// The texture belongs to the OpenGL context that was current when it was made,
// identified by the counter vt_graphics_ContextSeq. When the window gets a new
// context (the host is told so by its window system) the counter moves on, and
// the next Bind builds a new texture.
//
// A surface loaded from a file keeps no pixel bytes once its texture holds
// them: a texture for a new context is decoded from the file again, and so
// are the bytes when something asks for them (they are then kept). If the
// file is gone or no longer the same image by then, the new texture is
// transparent: the surface draws nothing, like a missing image. Surfaces
// whose pixels are written (SetSubData, SetData) keep their bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/data_files.h"
#include "base/vantel_types.h"

class gxtkPngDecoder;

// Moved on by vt_graphics_NewContext each time the window gets a new OpenGL
// context; 0 before the first.
extern int vt_graphics_ContextSeq;
// The window has a new OpenGL context: every texture made before is gone.
inline void vt_graphics_NewContext() { ++vt_graphics_ContextSeq; }
// The major version in an OpenGL version string, desktop ("4.5 (Compatibility
// Profile) Mesa ...") or ES ("OpenGL ES 2.0 (WebGL 1.0)"); 0 when it names none.
int vt_graphics_GlMajorVersion(const char* version);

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
  // How Load keeps what it decodes.
  enum class LoadInto {
    Texture,  // a new texture when a context is current, otherwise pixel bytes
    Pixels,   // pixel bytes, which the first Bind uploads
    Nothing,  // the file is only checked: the first Bind decodes it again
  };
  // Fills the surface from a PNG file, decoding every row: into a new
  // texture a strip at a time, into pixel bytes, or nowhere (see LoadInto).
  // False, with the surface emptied, when the file cannot be opened or
  // decoded. The file is opened through the files (also when it is decoded
  // again later), or as a file path without any.
  bool Load(const String& path, LoadInto into, VtDataFiles* files = nullptr);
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
  // The premultiplied pixels, decoded from the surface's file again when they
  // were let go after upload; null when there are none.
  const unsigned char* PixelData();
  // Whether pixel bytes are held in memory now.
  bool HoldsPixels() const { return pixelData != nullptr; }
  int ContextSeq() const { return contextSeq; }
  unsigned TextureId() const { return textureId; }
  // Texture coordinates per pixel: 1 / allocated texture width and height.
  float UScale() const { return uScale; }
  float VScale() const { return vScale; }

 protected:
  // Allocates the bound texture at exactly the image's size; false when the
  // driver refuses that size, and a power-of-two texture is allocated instead.
  virtual bool AllocateExactTexture();

 private:
  struct FreeBytes {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
  };

  void ReleaseTexture();
  // A new texture in the current context, filled from pixelData or the file.
  void CreateTexture();
  // A new, unfilled texture in the current context, bound.
  void NewTexture();
  void AllocateTexture();
  void UploadRows(int x, int y, int width, int height);
  // Whether the decoder, at its header, reads an image of this surface's
  // size and channel count.
  bool Holds(const gxtkPngDecoder& decoder) const;
  // Decodes the rest of the image into pixelData, premultiplied.
  bool ReadPixelsFrom(gxtkPngDecoder& decoder);
  // Decodes the rest of the image a strip at a time, into the bound texture
  // when upload is set; false when the data is damaged (rows not reached
  // stay unset).
  bool UploadRowsFrom(gxtkPngDecoder& decoder, bool upload = true);
  void ClearTexture();
  // Decodes pixelData from the surface's file again.
  bool RestorePixels();

  std::unique_ptr<unsigned char, FreeBytes> pixelData;
  // The file the pixels come from; empty when they are the surface's own.
  String sourcePath;
  VtDataFiles* files = nullptr;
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
