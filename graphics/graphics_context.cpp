/*
 * Keeps the drawing state of the frame in the one global context. Colour, alpha, blend and scissor
 * go straight to the render device, but transform changes are only stored and marked dirty, and
 * p_Validate sends them just before a rectangle or ellipse is drawn. Transform, Translate, Rotate
 * and Scale compose onto the current matrix through StoreTransform. PushMatrix and PopMatrix save
 * and restore it six floats at a time in the context's stack. Calls that reach
 * vt_graphics_renderDevice need BeginRender first, since that pointer is null before it and after
 * EndRender.
 */
#include "graphics/graphics_context.h"

#include <cmath>

#include "base/errors.h"

gxtkGraphics* vt_graphics_device = nullptr;
gxtkGraphics* vt_graphics_renderDevice = nullptr;
namespace {
// The context in force until vtInit gives the program its own. It lives in
// static storage, so replacing it loses no memory.
c_GraphicsContext contextBeforeInit;
}  // namespace
// m_new returns this, so the global points at the static instance before main runs, with nothing
// allocated.
c_GraphicsContext* vt_graphics_context = contextBeforeInit.m_new();

namespace {

bool IsIdentity(float ix, float iy, float jx, float jy, float tx, float ty) {
  return ix == 1 && iy == 0 && jx == 0 && jy == 1 && tx == 0 && ty == 0;
}

void StoreTransform(c_GraphicsContext& g, float ix, float iy, float jx, float jy, float tx, float ty) {
  g.xAxisX = ix;
  g.xAxisY = iy;
  g.yAxisX = jx;
  g.yAxisY = jy;
  g.originX = tx;
  g.originY = ty;
  // Only an exact identity clears hasTransform; the dirty flag is set even when the matrix is
  // unchanged, so the next draw always resends it.
  g.hasTransform = IsIdentity(ix, iy, jx, jy, tx, ty) ? 0 : 1;
  g.matrixDirty = 1;
}

}  // namespace

int c_GraphicsContext::p_Validate() {
  if (matrixDirty) {
    vt_graphics_renderDevice->SetMatrix(xAxisX, xAxisY, yAxisX, yAxisY, originX, originY);
    matrixDirty = 0;
  }
  return 0;
}

int vt_graphics_SetGraphicsDevice(gxtkGraphics* device) {
  vt_graphics_device = device;
  return 0;
}

int vt_graphics_DeviceWidth() { return vt_graphics_device ? vt_graphics_device->Width() : 0; }

int vt_graphics_DeviceHeight() { return vt_graphics_device ? vt_graphics_device->Height() : 0; }

int vt_graphics_BeginRender() {
  vt_graphics_renderDevice = vt_graphics_device;
  c_GraphicsContext& g = *vt_graphics_context;
  g.matrixStackTop = 0;
  // Only the context's copy is reset here; the device receives the identity on the first draw,
  // through matrixDirty.
  StoreTransform(g, 1, 0, 0, 1, 0, 0);
  vt_graphics_SetColor(255, 255, 255);
  vt_graphics_SetAlpha(1);
  vt_graphics_SetBlend(0);
  vt_graphics_SetScissor(0, 0, static_cast<float>(vt_graphics_DeviceWidth()),
                         static_cast<float>(vt_graphics_DeviceHeight()));
  return 0;
}

int vt_graphics_EndRender() {
  vt_graphics_renderDevice = nullptr;
  return 0;
}

int vt_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
  StoreTransform(*vt_graphics_context, ix, iy, jx, jy, tx, ty);
  return 0;
}

int vt_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty) {
  c_GraphicsContext& g = *vt_graphics_context;
  // The new offset is mapped through the current axes before the current origin is added: with
  // scale 2 and origin (0, 0), Translate(3, 0) gives origin (6, 0).
  StoreTransform(g, ix * g.xAxisX + iy * g.yAxisX, ix * g.xAxisY + iy * g.yAxisY,  //
                 jx * g.xAxisX + jy * g.yAxisX, jx * g.xAxisY + jy * g.yAxisY,     //
                 tx * g.xAxisX + ty * g.yAxisX + g.originX, tx * g.xAxisY + ty * g.yAxisY + g.originY);
  return 0;
}

int vt_graphics_Translate(float x, float y) { return vt_graphics_Transform(1, 0, 0, 1, x, y); }

void vt_graphics_RotationOf(float angle, float& cosine, float& sine) {
  // Degrees to radians with a single-precision constant; 90 gives about 1.5708.
  const float radians = angle * 0.017453292f;
  cosine = static_cast<float>(std::cos(static_cast<double>(radians)));
  sine = static_cast<float>(std::sin(static_cast<double>(radians)));
}

int vt_graphics_Rotate(float angle) {
  float cosine, sine;
  vt_graphics_RotationOf(angle, cosine, sine);
  // For 90 degrees cosine is about 0 and sine 1, so the local x axis becomes (0, -1), pointing up
  // on a y-down screen: a counter-clockwise turn as seen.
  return vt_graphics_Transform(cosine, -sine, sine, cosine, 0, 0);
}

int vt_graphics_Scale(float x, float y) { return vt_graphics_Transform(x, 0, 0, y, 0, 0); }

int vt_graphics_PushMatrix() {
  c_GraphicsContext& g = *vt_graphics_context;
  // matrixStackTop counts floats, so the limit is 32 * 6 = 192; with 32 transforms saved, the next
  // push reaches this error.
  if (g.matrixStackTop + 6 > c_GraphicsContext::MatrixStackDepth * 6) vtError("Matrix stack overflow");
  float* slot = g.matrixStack + g.matrixStackTop;
  slot[0] = g.xAxisX;
  slot[1] = g.xAxisY;
  slot[2] = g.yAxisX;
  slot[3] = g.yAxisY;
  slot[4] = g.originX;
  slot[5] = g.originY;
  g.matrixStackTop += 6;
  return 0;
}

int vt_graphics_PopMatrix() {
  c_GraphicsContext& g = *vt_graphics_context;
  if (g.matrixStackTop < 6) vtError("Matrix stack underflow");
  g.matrixStackTop -= 6;
  const float* slot = g.matrixStack + g.matrixStackTop;
  // Restoring through StoreTransform recomputes hasTransform and marks the matrix dirty for the
  // next draw.
  StoreTransform(g, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5]);
  return 0;
}

int vt_graphics_SetColor(float r, float g, float b) {
  c_GraphicsContext& context = *vt_graphics_context;
  context.colorR = r;
  context.colorG = g;
  context.colorB = b;
  // Needs a non-null render device, so this may only run between BeginRender and EndRender.
  vt_graphics_renderDevice->SetColor(r, g, b);
  return 0;
}

int vt_graphics_SetAlpha(float alpha) {
  vt_graphics_context->colorAlpha = alpha;
  vt_graphics_renderDevice->SetAlpha(alpha);
  return 0;
}

int vt_graphics_SetBlend(int blend) {
  vt_graphics_context->blendMode = blend;
  vt_graphics_renderDevice->SetBlend(blend);
  return 0;
}

int vt_graphics_SetScissor(float x, float y, float width, float height) {
  c_GraphicsContext& g = *vt_graphics_context;
  g.scissorX = x;
  g.scissorY = y;
  g.scissorWidth = width;
  g.scissorHeight = height;
  // The device takes whole pixels; the float values are truncated toward zero.
  vt_graphics_renderDevice->SetScissor(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                       static_cast<int>(height));
  return 0;
}

int vt_graphics_Cls(float r, float g, float b) {
  vt_graphics_renderDevice->Cls(r, g, b);
  return 0;
}

int vt_graphics_DrawRect(float x, float y, float width, float height) {
  vt_graphics_context->p_Validate();
  vt_graphics_renderDevice->DrawRect(x, y, width, height);
  return 0;
}

int vt_graphics_DrawEllipse(float x, float y, float radiusX, float radiusY) {
  vt_graphics_context->p_Validate();
  // The device takes a bounding box, so centre (10, 10) with radii (4, 2) becomes corner (6, 8)
  // and size (8, 4).
  vt_graphics_renderDevice->DrawOval(x - radiusX, y - radiusY, radiusX * 2, radiusY * 2);
  return 0;
}

int vt_graphics_ReadPixels(Array<int>& pixels, int x, int y, int width, int height, int offset, int pitch) {
  // A pitch of 0 becomes the width, so rows are packed with no gap between them.
  vt_graphics_renderDevice->ReadPixels(pixels, x, y, width, height, offset, pitch == 0 ? width : pitch);
  return 0;
}
