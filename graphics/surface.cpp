#include "graphics/surface.h"

#include <GL/gl.h>
#include <stb/stb_image.h>

#include "host/vt_game.h"

bool gxtkSurface::m_refuseNonPowerOfTwo = false;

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

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int PowerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}

unsigned char Premultiplied(unsigned colour, unsigned alpha) { return static_cast<unsigned char>(colour * alpha / 255); }

}  // namespace

void vt_graphics_Premultiply(unsigned char* pixels, int pixelCount, int bytesPerPixel) {
  if (bytesPerPixel != 2 && bytesPerPixel != 4) return;
  const int alphaAt = bytesPerPixel - 1;
  for (int i = 0; i < pixelCount; ++i) {
    unsigned char* pixel = pixels + static_cast<size_t>(i) * bytesPerPixel;
    for (int c = 0; c < alphaAt; ++c) pixel[c] = Premultiplied(pixel[c], pixel[alphaAt]);
  }
}

unsigned char* vt_graphics_DecodeImage(FILE* file, int& width, int& height, int& bytesPerPixel) {
  if (!file) return nullptr;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load_from_file(file, &w, &h, &channels, 0);
  if (!pixels) return nullptr;
  width = w;
  height = h;
  bytesPerPixel = channels;
  return pixels;
}

gxtkSurface::~gxtkSurface() { Discard(); }

int gxtkSurface::Discard() {
  ReleaseTexture();
  pixelData.reset();
  return 0;
}

// A texture of the current context is deleted; one of an earlier context
// went away with that context.
void gxtkSurface::ReleaseTexture() {
  if (contextSeq == glfwGraphicsSeq) glDeleteTextures(1, &textureId);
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

void gxtkSurface::SetData(unsigned char* data, int width, int height, int bytesPerPixel) {
  ReleaseTexture();  // the next Bind uploads the new pixels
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
  this->width = width;
  this->height = height;
  bytesPerPixel = 4;
  pixelFormat = GL_RGBA;
}

void gxtkSurface::Bind() {
  if (glfwGraphicsSeq == 0) return;
  if (contextSeq == glfwGraphicsSeq) {
    glBindTexture(GL_TEXTURE_2D, textureId);
    return;
  }
  CreateTexture();
}

void gxtkSurface::PrepareTexture() {
  if (glfwGraphicsSeq != 0 && contextSeq != glfwGraphicsSeq) CreateTexture();
}

void gxtkSurface::CreateTexture() {
  contextSeq = glfwGraphicsSeq;
  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  AllocateTexture();
  if (pixelData) UploadRows(0, 0, width, height);
}

void gxtkSurface::AllocateTexture() {
  // Errors left over from earlier calls must not read as a refused size.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
  bool refused = m_refuseNonPowerOfTwo && !(IsPowerOfTwo(width) && IsPowerOfTwo(height));
  if (!refused) {
    glTexImage2D(GL_TEXTURE_2D, 0, pixelFormat, width, height, 0, pixelFormat, GL_UNSIGNED_BYTE, nullptr);
    refused = glGetError() != GL_NO_ERROR;
  }
  int textureWidth = width, textureHeight = height;
  if (refused) {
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
  if (!pixelData) pixelData.reset(static_cast<unsigned char*>(std::calloc(static_cast<size_t>(width) * height, 4)));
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
  if (contextSeq == glfwGraphicsSeq) {
    glBindTexture(GL_TEXTURE_2D, textureId);
    UploadRows(x, y, w, h);
  }
}
