// The graphics context and the vt_graphics_ drawing functions the game calls.
//
// The context holds the drawing state of the frame being rendered: an affine
// transform with a save-and-restore stack, colour, alpha, blend mode, scissor
// and the current font. Colour, alpha, blend and scissor reach the device at
// once; the transform only when something is drawn (p_Validate), so a run of
// transform changes costs one device update.
#pragma once

#include "graphics/graphics_device.h"

class c_Image;

class c_GraphicsContext : public Object {
 public:
  static constexpr int MatrixStackDepth = 32;

  c_GraphicsContext* m_new() { return this; }
  // Sends the transform to the render device if it changed since last sent.
  int p_Validate();

  c_Image* defaultFontImage = nullptr;
  c_Image* fontImage = nullptr;
  int fontFirstChar = 0;
  int matrixStackTop = 0;  // floats in use in matrixStack, a multiple of 6
  // A point (x, y) maps to (x * xAxisX + y * yAxisX + originX,
  //                         x * xAxisY + y * yAxisY + originY).
  float xAxisX = 1, xAxisY = 0, yAxisX = 0, yAxisY = 1, originX = 0, originY = 0;
  int hasTransform = 0;
  int matrixDirty = 0;
  float colorR = 0, colorG = 0, colorB = 0;
  float colorAlpha = 0;
  int blendMode = 0;
  float scissorX = 0, scissorY = 0, scissorWidth = 0, scissorHeight = 0;
  float matrixStack[MatrixStackDepth * 6] = {};
};

// The graphics device (set once when the game starts), the device while a
// frame is rendered (null outside BeginRender .. EndRender), and the one
// context. All three have their start values before main runs.
extern gxtkGraphics* vt_graphics_device;
extern gxtkGraphics* vt_graphics_renderDevice;
extern c_GraphicsContext* vt_graphics_context;

int vt_graphics_SetGraphicsDevice(gxtkGraphics* device);
// The device's size; 0 while no device is set.
int vt_graphics_DeviceWidth();
int vt_graphics_DeviceHeight();
// Makes the device the render device and resets the frame's drawing state:
// empty matrix stack, identity transform, white, alpha 1, alpha blending, no
// scissor.
int vt_graphics_BeginRender();
int vt_graphics_EndRender();

// Transform; the arguments are xAxisX, xAxisY, yAxisX, yAxisY, originX, originY.
int vt_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
// Applies a local transform before the current one: later calls act in the
// local space of earlier ones.
int vt_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty);
int vt_graphics_Translate(float x, float y);
// Degrees; positive angles turn counter-clockwise as seen on screen.
int vt_graphics_Rotate(float angle);
int vt_graphics_Scale(float x, float y);
// The stack holds 32 transforms. Pushing a 33rd, or popping with nothing
// pushed, is a runtime error.
int vt_graphics_PushMatrix();
int vt_graphics_PopMatrix();

int vt_graphics_SetColor(float r, float g, float b);
int vt_graphics_SetAlpha(float alpha);
// 0 alpha blending, 1 additive.
int vt_graphics_SetBlend(int blend);
int vt_graphics_SetScissor(float x, float y, float width, float height);
int vt_graphics_Cls(float r, float g, float b);
int vt_graphics_DrawRect(float x, float y, float width, float height);
// An ellipse centred on (x, y).
int vt_graphics_DrawEllipse(float x, float y, float radiusX, float radiusY);
// Pixels as 0xAARRGGBB, top row first; a pitch of 0 means the width.
int vt_graphics_ReadPixels(Array<int>& pixels, int x, int y, int width, int height, int offset = 0, int pitch = 0);

// Sets the current font; none selects the default font image
// "kessa_font.png" (96 glyphs from character 32), loaded on first need.
int vt_graphics_SetFont(c_Image* font, int firstChar);

// The cosine and sine of an angle in degrees as the transform operations
// use them: single-precision radians, double-precision functions.
void vt_graphics_RotationOf(float angle, float& cosine, float& sine);
