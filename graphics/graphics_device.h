// The batching graphics device over OpenGL 1.x and its surfaces.
//
// gxtkGraphics draws 2D primitives with the fixed-function pipeline. Every
// drawing operation transforms its vertices on the CPU, stamps them with the
// current premultiplied colour and appends them to one interleaved client
// vertex array (the open batch). The batch goes to OpenGL in one draw call
// only when the next primitive cannot join it (other kind or texture), when
// it is full, when OpenGL must see a state change first (blend, scissor,
// pixel read or write) or when the frame ends.
#pragma once

#include <cstdint>

#include "graphics/surface.h"
#include "base/data_files.h"
#include "base/vantel_types.h"

// The window the window's graphics device draws into, as the host that
// made the device answers for it.
class VtGraphicsWindow {
 public:
  virtual ~VtGraphicsWindow() = default;
  // The drawable area in pixels.
  virtual void WindowSize(int& width, int& height) = 0;
  // The size the game is drawn at when it is not the window's (put in the
  // window's middle, one pixel a pixel); false, with the sizes left alone,
  // otherwise.
  virtual bool DrawingSize(int& width, int& height) = 0;
  virtual void SwapBuffers() = 0;
};

// What a graphics device is made with.
struct gxtkGraphicsDesc {
  // The window it draws into, or none: a device of a fixed size that draws
  // into whatever OpenGL context is current (if one is) and swaps nothing.
  VtGraphicsWindow* window = nullptr;
  int width = 0, height = 0;  // the fixed size, without a window
  // Where its images are read from; without any, names are file paths.
  VtDataFiles* files = nullptr;
};

// One vertex of the batch as OpenGL reads it: 20 bytes, interleaved.
struct gxtkVertex {
  float x, y;      // window pixels
  float u, v;      // texture coordinates (textured primitives only)
  uint32_t color;  // bytes R, G, B, A in memory order, premultiplied
};
static_assert(sizeof(gxtkVertex) == 20, "OpenGL reads the batch with a stride of 20 bytes");

class gxtkGraphics : public Object {
 public:
  static constexpr int MaxBatchVertices = 1024;
  static constexpr int QuadIndexCount = MaxBatchVertices / 4 * 6;

  // With a window, the device of the game window: its size is read from the
  // window at construction and at every BeginRender, and EndRender swaps the
  // window's buffers. Without one, a device of the fixed size, used headless
  // (no context at all: nothing touches OpenGL until something is drawn) and
  // by programs that own their window.
  explicit gxtkGraphics(const gxtkGraphicsDesc& desc);
  gxtkGraphics(int width, int height) : gxtkGraphics(gxtkGraphicsDesc{.width = width, .height = height}) {}

  virtual int Width();
  virtual int Height();
  // 0: nothing to draw, 1: draw the frame, 2: draw the loading screen.
  // Sets up the OpenGL state of the frame; this device always returns 1.
  virtual int BeginRender();
  // Flushes the batch and presents the frame.
  virtual void EndRender();
  virtual void DiscardGraphics();

  // Surfaces; the caller owns the result (null when the file cannot be
  // opened or decoded). With textureOnFirstDraw the file is read through
  // but nothing of it is kept: its texture is decoded from the file when the
  // surface is first drawn, so an image that may never be drawn costs no
  // memory.
  virtual gxtkSurface* LoadSurface(const String& path, bool textureOnFirstDraw = false);
  virtual gxtkSurface* CreateSurface(int width, int height);

  // Drawing state and drawing; colours 0 to 255, alpha 0 to 1.
  virtual int Cls(float r, float g, float b);
  virtual int SetAlpha(float alpha);
  virtual int SetColor(float r, float g, float b);
  // 1 is additive blending, any other value alpha blending.
  virtual int SetBlend(int blend);
  virtual int SetScissor(int x, int y, int width, int height);
  virtual int SetMatrix(float xAxisX, float xAxisY, float yAxisX, float yAxisY, float originX, float originY);
  virtual int DrawPoint(float x, float y);
  virtual int DrawRect(float x, float y, float width, float height);
  virtual int DrawLine(float x1, float y1, float x2, float y2);
  virtual int DrawOval(float x, float y, float width, float height);
  // x, y pairs of a convex polygon.
  virtual int DrawPoly(const Array<float>& vertices);
  // x, y, u, v quadruples; u, v in surface pixels relative to (sourceX, sourceY).
  virtual int DrawPoly2(const Array<float>& vertices, gxtkSurface* surface, int sourceX, int sourceY);
  virtual int DrawSurface(gxtkSurface* surface, float x, float y);
  virtual int DrawSurface2(gxtkSurface* surface, float x, float y, int sourceX, int sourceY, int sourceWidth,
                           int sourceHeight);
  // Pixels as 0xAARRGGBB words, the rectangle's top row first.
  virtual int ReadPixels(Array<int>& pixels, int x, int y, int width, int height, int offset, int pitch);
  virtual int WritePixels2(gxtkSurface* surface, const Array<int>& pixels, int x, int y, int width, int height,
                           int offset, int pitch);

  // Admits count vertices of the kind and surface into the batch (flushing
  // it first when they cannot join) and returns where to write them.
  gxtkVertex* Begin(int kind, int count, gxtkSurface* surface);
  // Sends the open batch to OpenGL.
  void Flush();

  // What the batch holds, for tests and diagnostics.
  int BatchKind() const { return batchKind; }
  int BatchCount() const { return batchCount; }
  gxtkSurface* BatchSurface() const { return batchSurface; }
  const gxtkVertex* BatchVertices() const { return batchVertices; }
  uint32_t PackedColor() const { return packedColor; }
  bool HasTransform() const { return hasTransform; }
  // OpenGL draw calls issued during the last complete frame (BeginRender to
  // EndRender), and since the device was made.
  int DrawCallsLastFrame() const { return drawCallsLastFrame; }
  long long DrawCallsTotal() const { return drawCallsTotal; }

 private:
  void FillQuadIndexTable();
  void ReadWindowSize();
  void RecomputePackedColor();
  // The packed colour's bytes: red, green, blue, alpha.
  const uint8_t* PackedBytes() const { return reinterpret_cast<const uint8_t*>(&packedColor); }
  bool CoversWindowOpaquely(float x, float y, float width, float height) const;
  int OvalVertexCount(float radiusX, float radiusY) const;
  gxtkVertex* BeginTextured(int kind, int count, gxtkSurface* surface);
  // Stores a vertex with the transform applied and the current colour.
  void Put(gxtkVertex& vertex, float x, float y) const;
  void PutTextured(gxtkVertex& vertex, float x, float y, float u, float v) const;
  void CountDrawCall();

  VtGraphicsWindow* const window;
  VtDataFiles* const files;
  int width = 0, height = 0;
  // Where the drawing's bottom left corner lies in the window (OpenGL's
  // window coordinates), and whether it fills less or more than the window.
  int viewX = 0, viewY = 0;
  bool inMiddle = false;
  float colorR = 0, colorG = 0, colorB = 0, colorAlpha = 0;
  uint32_t packedColor = 0;
  float xAxisX = 0, xAxisY = 0, yAxisX = 0, yAxisY = 0, originX = 0, originY = 0;
  bool hasTransform = false;
  // Additive blending is in force in OpenGL; BeginRender selects alpha blending.
  bool additiveBlend = false;
  gxtkVertex batchVertices[MaxBatchVertices] = {};
  uint16_t quadIndexTable[QuadIndexCount];
  int batchKind = 0;
  int batchCount = 0;
  gxtkSurface* batchSurface = nullptr;  // not owned
  int drawCallsThisFrame = 0;
  int drawCallsLastFrame = 0;
  long long drawCallsTotal = 0;
};
