#include "graphics/graphics_device.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/errors.h"

namespace {

// A whole turn in radians, for the rim of an ellipse.
constexpr float FullTurn = 2 * std::numbers::pi_v<float>;

// Colour bytes are truncated toward zero and kept within 0 to 255, so an
// alpha slightly outside 0 to 1 cannot wrap around to a wrong colour.
uint8_t ColourByte(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

// Whether the words an operation reads or writes, offset + row * pitch +
// column for the rows and columns of the rectangle, all lie in the array.
bool RectangleFitsArray(int length, int width, int height, int offset, int pitch) {
  if (width <= 0 || height <= 0) return true;
  const long long lastRow = static_cast<long long>(height - 1) * pitch;
  const long long first = offset + std::min(0LL, lastRow);
  const long long last = offset + std::max(0LL, lastRow) + width - 1;
  return first >= 0 && last < length;
}

}  // namespace

gxtkGraphics::gxtkGraphics(const gxtkGraphicsDesc& desc)
    : window(desc.window), files(desc.files), width(desc.width), height(desc.height) {
  if (window) ReadWindowSize();
  FillQuadIndexTable();
}

void gxtkGraphics::FillQuadIndexTable() {
  // Quad q is the triangles (0, 1, 2) and (0, 2, 3) of its four vertices.
  static constexpr uint16_t corners[6] = {0, 1, 2, 0, 2, 3};
  for (int q = 0; q < MaxBatchVertices / 4; ++q)
    for (int k = 0; k < 6; ++k) quadIndexTable[q * 6 + k] = static_cast<uint16_t>(q * 4 + corners[k]);
}

void gxtkGraphics::ReadWindowSize() {
  int windowWidth = 0, windowHeight = 0;
  window->WindowSize(windowWidth, windowHeight);
  width = windowWidth;
  height = windowHeight;
  window->DrawingSize(width, height);
  // A drawing size other than the window's lies in the window's middle.
  viewX = (windowWidth - width) / 2;
  viewY = windowHeight - height - (windowHeight - height) / 2;
  inMiddle = width != windowWidth || height != windowHeight;
}

int gxtkGraphics::Width() { return width; }

int gxtkGraphics::Height() { return height; }

int gxtkGraphics::BeginRender() {
  const bool wasInMiddle = inMiddle;
  if (window) ReadWindowSize();
  if (inMiddle) {
    // Black around the drawing, which clears and draws only inside it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewX, viewY, width, height);
  } else if (wasInMiddle) {
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(viewX, viewY, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(gxtkVertex), &batchVertices[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(gxtkVertex), &batchVertices[0].u);
  glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(gxtkVertex), &batchVertices[0].color);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  additiveBlend = false;
  glDisable(GL_TEXTURE_2D);

  batchCount = 0;
  drawCallsThisFrame = 0;
  return 1;
}

void gxtkGraphics::EndRender() {
  Flush();
  drawCallsLastFrame = drawCallsThisFrame;
  if (window) window->SwapBuffers();
}

void gxtkGraphics::DiscardGraphics() {}

gxtkSurface* gxtkGraphics::LoadSurface(const String& path, bool textureOnFirstDraw) {
  auto* surface = new gxtkSurface();
  // The window's device uploads at once; other devices upload on first draw.
  using LoadInto = gxtkSurface::LoadInto;
  const LoadInto into = textureOnFirstDraw ? LoadInto::Nothing : window ? LoadInto::Texture : LoadInto::Pixels;
  if (!surface->Load(path, into, files)) {
    delete surface;
    return nullptr;
  }
  return surface;
}

gxtkSurface* gxtkGraphics::CreateSurface(int width, int height) {
  auto* surface = new gxtkSurface();
  surface->SetEmpty(width, height);
  if (window) surface->Bind();
  return surface;
}

int gxtkGraphics::Cls(float r, float g, float b) {
  batchCount = 0;  // whatever is queued is covered by the clear
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  return 0;
}

// An opaque rectangle over the whole window, alpha-blended and untransformed,
// leaves nothing but its colour: a clear gives the same pixels without
// shading and blending every one of them (the game begins each frame so).
bool gxtkGraphics::CoversWindowOpaquely(float x, float y, float w, float h) const {
  return !hasTransform && !additiveBlend && PackedBytes()[3] == 0xFF && x <= 0 && y <= 0 &&
         x + w >= static_cast<float>(width) && y + h >= static_cast<float>(height);
}

int gxtkGraphics::SetAlpha(float alpha) {
  colorAlpha = alpha;
  RecomputePackedColor();
  return 0;
}

int gxtkGraphics::SetColor(float r, float g, float b) {
  colorR = r;
  colorG = g;
  colorB = b;
  RecomputePackedColor();
  return 0;
}

void gxtkGraphics::RecomputePackedColor() {
  const uint8_t bytes[4] = {ColourByte(colorR * colorAlpha), ColourByte(colorG * colorAlpha),
                            ColourByte(colorB * colorAlpha), ColourByte(colorAlpha * 255.0f)};
  std::memcpy(&packedColor, bytes, sizeof packedColor);
}

int gxtkGraphics::SetBlend(int blend) {
  // Only a real change ends the batch: callers set the mode before every
  // primitive, and flushing each time would cost one draw call per sprite.
  const bool additive = blend == 1;
  if (additive == additiveBlend) return 0;
  Flush();
  glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  additiveBlend = additive;
  return 0;
}

int gxtkGraphics::SetScissor(int x, int y, int w, int h) {
  Flush();
  if (x == 0 && y == 0 && w == Width() && h == Height() && !inMiddle) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewX + x, viewY + Height() - y - h, w, h);
  }
  return 0;
}

int gxtkGraphics::SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
  xAxisX = ix;
  xAxisY = iy;
  yAxisX = jx;
  yAxisY = jy;
  originX = tx;
  originY = ty;
  hasTransform = !(ix == 1 && iy == 0 && jx == 0 && jy == 1 && tx == 0 && ty == 0);
  return 0;
}

void gxtkGraphics::Put(gxtkVertex& vertex, float x, float y) const {
  if (hasTransform) {
    vertex.x = x * xAxisX + y * yAxisX + originX;
    vertex.y = x * xAxisY + y * yAxisY + originY;
  } else {
    vertex.x = x;
    vertex.y = y;
  }
  vertex.color = packedColor;
}

void gxtkGraphics::PutTextured(gxtkVertex& vertex, float x, float y, float u, float v) const {
  Put(vertex, x, y);
  vertex.u = u;
  vertex.v = v;
}

int gxtkGraphics::DrawPoint(float x, float y) {
  Put(Begin(1, 1, nullptr)[0], x, y);
  return 0;
}

int gxtkGraphics::DrawLine(float x1, float y1, float x2, float y2) {
  gxtkVertex* v = Begin(2, 2, nullptr);
  Put(v[0], x1, y1);
  Put(v[1], x2, y2);
  return 0;
}

int gxtkGraphics::DrawRect(float x, float y, float w, float h) {
  if (CoversWindowOpaquely(x, y, w, h)) {
    const uint8_t* bytes = PackedBytes();
    return gxtkGraphics::Cls(bytes[0], bytes[1], bytes[2]);
  }
  gxtkVertex* v = Begin(4, 4, nullptr);
  Put(v[0], x, y);
  Put(v[1], x + w, y);
  Put(v[2], x + w, y + h);
  Put(v[3], x, y + h);
  return 0;
}

// The vertex count follows the ellipse's size on screen: about one vertex
// per pixel of the two radii, a multiple of 4, at least 12, at most 1024.
int gxtkGraphics::OvalVertexCount(float xr, float yr) const {
  float length;
  if (hasTransform) {
    length = std::sqrt((xr * xAxisX) * (xr * xAxisX) + (xr * xAxisY) * (xr * xAxisY)) +
             std::sqrt((yr * yAxisX) * (yr * yAxisX) + (yr * yAxisY) * (yr * yAxisY));
    length = std::trunc(length);
  } else {
    length = std::fabs(std::trunc(xr)) + std::fabs(std::trunc(yr));
  }
  if (length < 12.0f) return 12;
  if (length <= 1024.0f) return static_cast<int>(length) & ~3;
  return MaxBatchVertices;  // also for a size that is not a number
}

int gxtkGraphics::DrawOval(float x, float y, float w, float h) {
  const float xr = w * 0.5f, yr = h * 0.5f;
  const float cx = x + xr, cy = y + yr;
  const int n = OvalVertexCount(xr, yr);
  gxtkVertex* v = Begin(n, n, nullptr);
  for (int i = 0; i < n; ++i) {
    const float angle = static_cast<float>(i) * FullTurn / static_cast<float>(n);
    Put(v[i], cx + std::cos(angle) * xr, cy - std::sin(angle) * yr);
  }
  return 0;
}

int gxtkGraphics::DrawPoly(const Array<float>& vertices) {
  const int n = vertices.Length() / 2;
  if (n < 1 || n > MaxBatchVertices) return 0;
  gxtkVertex* v = Begin(n, n, nullptr);
  for (int i = 0; i < n; ++i) Put(v[i], vertices[2 * i], vertices[2 * i + 1]);
  return 0;
}

int gxtkGraphics::DrawPoly2(const Array<float>& vertices, gxtkSurface* surface, int sourceX, int sourceY) {
  const int n = vertices.Length() / 4;
  if (n < 1 || n > MaxBatchVertices) return 0;
  gxtkVertex* v = BeginTextured(n, n, surface);
  const float u = surface->UScale(), vs = surface->VScale();
  for (int i = 0; i < n; ++i) {
    const float* p = &vertices[4 * i];
    PutTextured(v[i], p[0], p[1], (static_cast<float>(sourceX) + p[2]) * u, (static_cast<float>(sourceY) + p[3]) * vs);
  }
  return 0;
}

int gxtkGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
  const float w = static_cast<float>(surface->Width()), h = static_cast<float>(surface->Height());
  gxtkVertex* v = BeginTextured(4, 4, surface);
  const float u1 = w * surface->UScale(), v1 = h * surface->VScale();
  PutTextured(v[0], x, y, 0, 0);
  PutTextured(v[1], x + w, y, u1, 0);
  PutTextured(v[2], x + w, y + h, u1, v1);
  PutTextured(v[3], x, y + h, 0, v1);
  return 0;
}

int gxtkGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int sx, int sy, int sw, int sh) {
  gxtkVertex* v = BeginTextured(4, 4, surface);
  const float us = surface->UScale(), vs = surface->VScale();
  const float u0 = static_cast<float>(sx) * us, u1 = static_cast<float>(sx + sw) * us;
  const float v0 = static_cast<float>(sy) * vs, v1 = static_cast<float>(sy + sh) * vs;
  const float w = static_cast<float>(sw), h = static_cast<float>(sh);
  PutTextured(v[0], x, y, u0, v0);
  PutTextured(v[1], x + w, y, u1, v0);
  PutTextured(v[2], x + w, y + h, u1, v1);
  PutTextured(v[3], x, y + h, u0, v1);
  return 0;
}

namespace {

// Four bytes R, G, B, A as read on a little-endian machine, as the ARGB
// integer the game's pixel arrays hold.
int ArgbOfRgbaBytes(uint32_t rgba) {
  return static_cast<int>((rgba & 0xFF00FF00u) | ((rgba & 0xFFu) << 16) | ((rgba >> 16) & 0xFFu));
}

}  // namespace

int gxtkGraphics::ReadPixels(Array<int>& pixels, int x, int y, int w, int h, int offset, int pitch) {
  Flush();
  if (!RectangleFitsArray(pixels.Length(), w, h, offset, pitch)) vtError("Array index out of range");
  if (w <= 0 || h <= 0) return 0;
  std::vector<uint32_t> buffer(static_cast<size_t>(w) * h);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // RGBA, the order every OpenGL reads (WebGL refuses BGRA), made ARGB below.
  glReadPixels(viewX + x, viewY + height - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
  // OpenGL delivers the bottom row first; the caller gets the top row first.
  for (int row = 0; row < h; ++row) {
    const uint32_t* from = buffer.data() + static_cast<size_t>(h - 1 - row) * w;
    for (int column = 0; column < w; ++column) pixels[offset + row * pitch + column] = ArgbOfRgbaBytes(from[column]);
  }
  return 0;
}

int gxtkGraphics::WritePixels2(gxtkSurface* surface, const Array<int>& pixels, int x, int y, int w, int h, int offset,
                               int pitch) {
  Flush();
  if (!RectangleFitsArray(pixels.Length(), w, h, offset, pitch)) vtError("Array index out of range");
  if (w <= 0 || h <= 0) return 0;
  surface->SetSubData(x, y, w, h, pixels.Data() + offset, pitch);
  return 0;
}

gxtkVertex* gxtkGraphics::Begin(int kind, int count, gxtkSurface* surface) {
  if (kind == batchKind && surface == batchSurface && batchCount + count <= MaxBatchVertices) {
    gxtkVertex* at = batchVertices + batchCount;
    batchCount += count;
    return at;
  }
  if (batchCount != 0) Flush();
  batchKind = kind;
  batchSurface = surface;
  batchCount = count;
  return batchVertices;
}

// A textured primitive needs its surface's texture-coordinate scales, which
// are known once the texture exists in the current context.
gxtkVertex* gxtkGraphics::BeginTextured(int kind, int count, gxtkSurface* surface) {
  gxtkVertex* at = Begin(kind, count, surface);
  surface->PrepareTexture();
  return at;
}

void gxtkGraphics::CountDrawCall() {
  ++drawCallsThisFrame;
  ++drawCallsTotal;
}

void gxtkGraphics::Flush() {
  if (batchCount == 0) return;
  if (batchSurface) {
    glEnable(GL_TEXTURE_2D);
    batchSurface->Bind();
  }
  switch (batchKind) {
    case 1:
      glDrawArrays(GL_POINTS, 0, batchCount);
      CountDrawCall();
      break;
    case 2:
      glDrawArrays(GL_LINES, 0, batchCount);
      CountDrawCall();
      break;
    case 3:
      glDrawArrays(GL_TRIANGLES, 0, batchCount);
      CountDrawCall();
      break;
    case 4:
      glDrawElements(GL_TRIANGLES, batchCount / 4 * 6, GL_UNSIGNED_SHORT, quadIndexTable);
      CountDrawCall();
      break;
    default:
      for (int first = 0; first < batchCount; first += batchKind) {
        glDrawArrays(GL_TRIANGLE_FAN, first, batchKind);
        CountDrawCall();
      }
      break;
  }
  if (batchSurface) glDisable(GL_TEXTURE_2D);
  batchCount = 0;
}
