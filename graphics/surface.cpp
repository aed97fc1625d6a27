#include "graphics/surface.h"

#include <GL/gl.h>

#include <algorithm>

#include "graphics/png_decoder.h"

namespace {

int GlFormatFor(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1:
      return GL_LUMINANCE;
    case 2:
      return GL_LUMINANCE_ALPHA;
    case 3:
      return GL_RGB;
    default:
      return GL_RGBA;
  }
}

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

unsigned char Premultiplied(unsigned colour, unsigned alpha) { return static_cast<unsigned char>(colour * alpha / 255); }

// A file goes into its texture in strips of about this many bytes, the only
// pixel memory that loading a texture needs besides the texture itself.
constexpr size_t UploadStripBytes = 256 * 1024;

using PixelBuffer = std::unique_ptr<unsigned char, decltype(&std::free)>;

PixelBuffer AllocatePixels(size_t bytes, bool zeroed) {
  return {static_cast<unsigned char*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes)), &std::free};
}

// Rows per upload strip: whole reads of the decoder, at least one.
int StripRows(const gxtkPngDecoder& decoder) {
  const int step = decoder.RowsPerRead();
  const int rows = static_cast<int>(UploadStripBytes / std::max<size_t>(decoder.RowBytes(), 1));
  return std::max(step, rows / step * step);
}

// An open image file and its decoder, at the header; closed when it goes.
struct ImageFile {
  ImageFile(VtDataFiles* files, const String& path)
      : file(vt_files_OpenForReading(files, path), &std::fclose), decoder(file.get()) {}
  std::unique_ptr<FILE, decltype(&std::fclose)> file;
  gxtkPngDecoder decoder;
};

// OpenGL 2.0 (and OpenGL ES 2.0, so WebGL) takes textures of any size
// without mipmaps, which surfaces never use.
constexpr int AnySizeTexturesFrom = 2;

// Whether the current context takes any texture size, asked once a context:
// where it does, making a texture needs no round trip to the driver to hear
// whether the size was refused (a browser waits for its GPU process on each).
bool AnySizeTextures() {
  static int askedOf = 0;
  static bool anySize = false;
  if (askedOf != vt_graphics_ContextSeq) {
    askedOf = vt_graphics_ContextSeq;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    anySize = vt_graphics_GlMajorVersion(version) >= AnySizeTexturesFrom;
  }
  return anySize;
}

}  // namespace

int vt_graphics_ContextSeq = 0;

int vt_graphics_GlMajorVersion(const char* version) {
  if (!version) return 0;
  while (*version && (*version < '0' || *version > '9')) ++version;
  int major = 0;
  for (; *version >= '0' && *version <= '9' && major < 1000; ++version) major = major * 10 + (*version - '0');
  return major;
}

void vt_graphics_Premultiply(unsigned char* pixels, int pixelCount, int bytesPerPixel) {
  if (bytesPerPixel != 2 && bytesPerPixel != 4) return;
  const int alphaAt = bytesPerPixel - 1;
  for (int i = 0; i < pixelCount; ++i) {
    unsigned char* pixel = pixels + static_cast<size_t>(i) * bytesPerPixel;
    for (int c = 0; c < alphaAt; ++c) pixel[c] = Premultiplied(pixel[c], pixel[alphaAt]);
  }
}

gxtkSurface::~gxtkSurface() { Discard(); }

int gxtkSurface::Discard() {
  ReleaseTexture();
  pixelData.reset();
  sourcePath = String();
  return 0;
}

// A texture of the current context is deleted; one of an earlier context
// went away with that context.
void gxtkSurface::ReleaseTexture() {
  if (contextSeq == vt_graphics_ContextSeq) glDeleteTextures(1, &textureId);
  textureId = 0;
  contextSeq = -1;
}

int gxtkSurface::Width() { return width; }

int gxtkSurface::Height() { return height; }

int gxtkSurface::Loaded() { return 1; }

int gxtkSurface::OnUnsafeLoadComplete() {
  Bind();
  return 1;
}

bool gxtkSurface::Load(const String& path, LoadInto into, VtDataFiles* files) {
  Discard();
  this->files = files;
  ImageFile image(files, path);
  gxtkPngDecoder& decoder = image.decoder;
  if (!decoder.Ok()) return false;
  width = decoder.Width();
  height = decoder.Height();
  bytesPerPixel = decoder.BytesPerPixel();
  pixelFormat = GlFormatFor(bytesPerPixel);
  sourcePath = path;
  bool loaded;
  if (into == LoadInto::Nothing) {
    loaded = UploadRowsFrom(decoder, false);
  } else if (into == LoadInto::Texture && vt_graphics_ContextSeq != 0) {
    NewTexture();
    loaded = UploadRowsFrom(decoder);
  } else {
    loaded = ReadPixelsFrom(decoder);
  }
  if (!loaded) Discard();
  return loaded;
}

bool gxtkSurface::Holds(const gxtkPngDecoder& decoder) const {
  return decoder.Ok() && decoder.Width() == width && decoder.Height() == height &&
         decoder.BytesPerPixel() == bytesPerPixel;
}

bool gxtkSurface::ReadPixelsFrom(gxtkPngDecoder& decoder) {
  PixelBuffer pixels = AllocatePixels(decoder.RowBytes() * static_cast<size_t>(height), false);
  if (!pixels || !decoder.ReadRows(pixels.get(), height)) return false;
  vt_graphics_Premultiply(pixels.get(), width * height, bytesPerPixel);
  pixelData.reset(pixels.release());
  return true;
}

const unsigned char* gxtkSurface::PixelData() {
  if (!pixelData) RestorePixels();
  return pixelData.get();
}

bool gxtkSurface::RestorePixels() {
  if (sourcePath.IsEmpty()) return false;
  ImageFile image(files, sourcePath);
  return Holds(image.decoder) && ReadPixelsFrom(image.decoder);
}

void gxtkSurface::SetData(unsigned char* data, int width, int height, int bytesPerPixel) {
  ReleaseTexture();  // the next Bind uploads the new pixels
  sourcePath = String();
  pixelData.reset(data);
  this->width = width;
  this->height = height;
  this->bytesPerPixel = bytesPerPixel;
  pixelFormat = GlFormatFor(bytesPerPixel);
  vt_graphics_Premultiply(data, width * height, bytesPerPixel);
}

void gxtkSurface::SetEmpty(int width, int height) {
  ReleaseTexture();
  pixelData.reset();
  sourcePath = String();
  this->width = width;
  this->height = height;
  bytesPerPixel = 4;
  pixelFormat = GL_RGBA;
}

void gxtkSurface::Bind() {
  if (vt_graphics_ContextSeq == 0) return;
  if (contextSeq == vt_graphics_ContextSeq) {
    glBindTexture(GL_TEXTURE_2D, textureId);
    return;
  }
  CreateTexture();
}

void gxtkSurface::PrepareTexture() {
  if (vt_graphics_ContextSeq != 0 && contextSeq != vt_graphics_ContextSeq) CreateTexture();
}

void gxtkSurface::CreateTexture() {
  NewTexture();
  if (pixelData) {
    UploadRows(0, 0, width, height);
    if (!sourcePath.IsEmpty()) pixelData.reset();  // the file has them
  } else if (!sourcePath.IsEmpty()) {
    ImageFile image(files, sourcePath);
    if (!Holds(image.decoder) || !UploadRowsFrom(image.decoder)) ClearTexture();
  }
}

void gxtkSurface::NewTexture() {
  contextSeq = vt_graphics_ContextSeq;
  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  AllocateTexture();
}

bool gxtkSurface::UploadRowsFrom(gxtkPngDecoder& decoder, bool upload) {
  const int stripRows = std::min(StripRows(decoder), height);
  PixelBuffer strip = AllocatePixels(decoder.RowBytes() * static_cast<size_t>(stripRows), false);
  if (!strip) return false;
  if (upload) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int y = 0; y < height; y += stripRows) {
    const int rows = std::min(stripRows, height - y);
    if (!decoder.ReadRows(strip.get(), rows)) return false;
    if (!upload) continue;
    vt_graphics_Premultiply(strip.get(), width * rows, bytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, rows, pixelFormat, GL_UNSIGNED_BYTE, strip.get());
  }
  return true;
}

// Makes the image area of the bound texture transparent, so that the surface
// draws nothing.
void gxtkSurface::ClearTexture() {
  const int stripRows = std::clamp(static_cast<int>(UploadStripBytes / (static_cast<size_t>(width) * 4)), 1, height);
  PixelBuffer zeros = AllocatePixels(static_cast<size_t>(width) * 4 * static_cast<size_t>(stripRows), true);
  if (!zeros) return;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int y = 0; y < height; y += stripRows)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(stripRows, height - y), pixelFormat, GL_UNSIGNED_BYTE,
                    zeros.get());
}

bool gxtkSurface::AllocateExactTexture() {
  if (AnySizeTextures()) {
    glTexImage2D(GL_TEXTURE_2D, 0, pixelFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, nullptr);
    return true;
  }
  // Errors left over from earlier calls must not read as a refused size.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  glTexImage2D(GL_TEXTURE_2D, 0, pixelFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, nullptr);
  return glGetError() == GL_NO_ERROR;
}

void gxtkSurface::AllocateTexture() {
  int textureWidth = width, textureHeight = height;
  if (!AllocateExactTexture()) {
    textureWidth = PowerOfTwoAtLeast(width);
    textureHeight = PowerOfTwoAtLeast(height);
    glTexImage2D(GL_TEXTURE_2D, 0, pixelFormat, textureWidth, textureHeight, 0, pixelFormat, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  uScale = 1.0f / static_cast<float>(textureWidth);
  vScale = 1.0f / static_cast<float>(textureHeight);
}

// Uploads a rectangle of pixelData into the bound texture: in one piece when
// its rows are contiguous in memory, otherwise row by row.
void gxtkSurface::UploadRows(int x, int y, int w, int h) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto at = [&](int row) {
    return pixelData.get() + (static_cast<size_t>(row) * width + x) * static_cast<size_t>(bytesPerPixel);
  };
  if (w == width) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, pixelFormat, GL_UNSIGNED_BYTE, at(y));
    return;
  }
  for (int r = 0; r < h; ++r) glTexSubImage2D(GL_TEXTURE_2D, 0, x, y + r, w, 1, pixelFormat, GL_UNSIGNED_BYTE, at(y + r));
}

void gxtkSurface::SetSubData(int x, int y, int w, int h, const int* source, int pitch) {
  if (pixelFormat != GL_RGBA) return;
  // A rectangle reaching outside the surface would write outside the pixel
  // bytes; like OpenGL's own sub-image update it is refused as a whole.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > width - w || y > height - h) return;
  // From now on the pixels differ from the file and are kept.
  if (!pixelData && !RestorePixels())
    pixelData.reset(static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * height, 4)));
  sourcePath = String();
  if (!pixelData) return;
  for (int r = 0; r < h; ++r) {
    unsigned char* out = pixelData.get() + (static_cast<size_t>(y + r) * width + x) * 4;
    for (int c = 0; c < w; ++c, out += 4) {
      const uint32_t s = static_cast<uint32_t>(source[static_cast<ptrdiff_t>(r) * pitch + c]);
      const unsigned a = s >> 24;
      out[0] = Premultiplied((s >> 16) & 0xFF, a);
      out[1] = Premultiplied((s >> 8) & 0xFF, a);
      out[2] = Premultiplied(s & 0xFF, a);
      out[3] = static_cast<unsigned char>(a);
    }
  }
  if (contextSeq == vt_graphics_ContextSeq) {
    glBindTexture(GL_TEXTURE_2D, textureId);
    UploadRows(x, y, w, h);
  }
}
