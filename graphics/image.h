// Images: a surface cut into equally sized frames, with a handle point that
// is placed at the drawing position; and the loaders and drawing functions.
#pragma once

#include "graphics/graphics_context.h"
#include "graphics/surface.h"

// The top-left corner of a frame in surface pixels.
class c_Frame : public Object {
 public:
  c_Frame* m_new(int x, int y) {
    this->x = x;
    this->y = y;
    return this;
  }
  int x = 0, y = 0;
};

class c_Image : public Object {
 public:
  // Put the handle at the frame centre; applied at load, then removed.
  static constexpr int ImageCentreHandle = 1;
  // Every frame cell has a one-pixel border left and right.
  static constexpr int ImagePadX = 2;
  // Every frame cell has a one-pixel border above and below.
  static constexpr int ImagePadY = 4;
  // Set by the loader: one frame covering the whole surface, drawn with the
  // device's whole-surface operation.
  static constexpr int ImageWholeSurface = 65536;
  // Given by callers: the texture is made when the image is first drawn,
  // from its file, instead of at load (for images that are seldom or never
  // drawn). The file is still read through at load.
  static constexpr int ImageTextureOnDraw = 131072;

  // Not consulted by the loaders; callers always pass their flags.
  static int m_DefaultFlags;

  c_Image() = default;
  c_Image(const c_Image&) = delete;
  c_Image& operator=(const c_Image&) = delete;
  // Releases the surface (texture and pixels) unless it is borrowed from a
  // source image.
  ~c_Image() override;

  c_Image* m_new() { return this; }
  int p_SetHandle(float x, float y);
  int p_ApplyFlags(int flags);
  // A horizontal strip of frameCount frames (at least 1) across the surface.
  c_Image* p_Init(gxtkSurface* surface, int frameCount, int flags);
  // frameCount frames of frameWidth x frameHeight, left to right and top to
  // bottom from (x, y) within the source rectangle of the surface. Frames that
  // do not fit end the program with "Image frame outside surface".
  c_Image* p_Init2(gxtkSurface* surface, int x, int y, int frameWidth, int frameHeight, int frameCount, int flags,
                   c_Image* sourceImage, int sourceX, int sourceY, int sourceWidth, int sourceHeight);

  // Number of frames, and each frame's size after the border flags.
  int p_Frames() const { return frames.Length(); }
  int p_Width() const { return width; }
  int p_Height() const { return height; }

  gxtkSurface* surface = nullptr;  // owned, unless sourceImage lends it
  int width = 0, height = 0;
  Array<c_Frame> frames;
  int flags = 0;
  float handleX = 0, handleY = 0;
  c_Image* sourceImage = nullptr;  // not owned
};

// Loaders; the path is a game data name (see vt_data_FixDataPath). The caller
// owns the image; none when the file is missing or not a readable image.
c_Image* vt_graphics_LoadImage(const String& path, int frameCount, int flags);
c_Image* vt_graphics_LoadImage2(const String& path, int frameWidth, int frameHeight, int frameCount, int flags);

// Draws one frame with its handle at (x, y) under the current transform.
int vt_graphics_DrawImage(c_Image* image, float x, float y, int frame);
// Draws one frame scaled and then rotated (degrees, counter-clockwise on
// screen) about its handle, the handle at (x, y).
int vt_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY, int frame);
