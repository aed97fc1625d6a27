/*
 * Builds images from loaded surfaces by cutting them into frames and applying the border and
 * handle flags, and draws one frame through the render device. Loaders take a surface from the
 * graphics device. p_Init or p_Init2 then places the frame corners, and p_ApplyFlags shrinks the
 * frame size for borders, sets a centred handle and marks an image that is one frame covering the
 * whole surface. Drawing either subtracts the handle or folds it into a pushed transform, calls
 * p_Validate on the context, then chooses the device's whole-surface or sub-rectangle call.
 */
#include "graphics/image.h"

#include "base/data_path.h"
#include "base/errors.h"

int c_Image::m_DefaultFlags = 0;

c_Image::~c_Image() {
  // A surface borrowed from sourceImage stays with that image, which still draws it.
  if (!sourceImage) delete surface;
}

int c_Image::p_SetHandle(float x, float y) {
  handleX = x;
  handleY = y;
  // A handle set by hand is no longer the centre, so the flag is cleared.
  flags &= ~ImageCentreHandle;
  return 0;
}

int c_Image::p_ApplyFlags(int flags) {
  this->flags = flags;
  if (flags & ImagePadX) {
    // Corners move past the left border pixel, and the width loses both side borders: frames 10
    // wide at 0 and 10 become 8 wide at 1 and 11.
    for (c_Frame& frame : frames) frame.x += 1;
    width -= 2;
  }
  if (flags & ImagePadY) {
    for (c_Frame& frame : frames) frame.y += 1;
    height -= 2;
  }
  // The centre is taken after the borders are removed, so it is the centre of the visible cell.
  if (flags & ImageCentreHandle) p_SetHandle(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
  // Any border flag shrinks the width or height below the surface's, so a padded image never gets
  // the whole-surface path.
  if (frames.Length() == 1 && frames[0].x == 0 && frames[0].y == 0 && width == surface->Width() &&
      height == surface->Height())
    this->flags |= ImageWholeSurface;
  return 0;
}

c_Image* c_Image::p_Init(gxtkSurface* surface, int frameCount, int flags) {
  this->surface = surface;
  // Integer division leaves any leftover columns unused: 100 pixels in 3 frames gives frames 33
  // wide at 0, 33 and 66.
  width = surface->Width() / frameCount;
  height = surface->Height();
  frames = Array<c_Frame>(frameCount);
  for (int i = 0; i < frameCount; ++i) frames[i].m_new(i * width, 0);
  p_ApplyFlags(flags);
  return this;
}

c_Image* c_Image::p_Init2(gxtkSurface* surface, int x, int y, int frameWidth, int frameHeight, int frameCount,
                          int flags, c_Image* sourceImage, int sourceX, int sourceY, int sourceWidth,
                          int sourceHeight) {
  this->surface = surface;
  this->sourceImage = sourceImage;
  width = frameWidth;
  height = frameHeight;
  frames = Array<c_Frame>(frameCount);
  int cx = x, cy = y;
  for (int i = 0; i < frameCount; ++i) {
    // When a frame would pass the right edge, the next row starts at x 0, not at the starting x.
    // With sourceWidth 64 and frames 16 wide, frame 4 wraps to (0, 16).
    if (cx + frameWidth > sourceWidth) {
      if (frameWidth > sourceWidth) vtError("Image frame outside surface");
      cx = 0;
      cy += frameHeight;
    }
    // A wrapped row that runs past the bottom edge cannot be drawn.
    if (cy + frameHeight > sourceHeight) vtError("Image frame outside surface");
    // Corners are relative to the source rectangle, so the source origin is added to give surface
    // pixels.
    frames[i].m_new(sourceX + cx, sourceY + cy);
    cx += frameWidth;
  }
  p_ApplyFlags(flags);
  return this;
}

namespace {

gxtkSurface* LoadDataSurface(const String& path, int flags) {
  // With no device, the result is null, the same as for an unreadable file.
  if (!vt_graphics_device) return nullptr;
  return vt_graphics_device->LoadSurface(vt_data_FixDataPath(path), (flags & c_Image::ImageTextureOnDraw) != 0);
}

// Draws a frame with its top-left corner at (left, top) under the device's
// transform.
void DrawFrame(const c_Image& image, float left, float top, int frame) {
  if (image.flags & c_Image::ImageWholeSurface) {
    // A whole-surface image draws without a source rectangle.
    vt_graphics_renderDevice->DrawSurface(image.surface, left, top);
    return;
  }
  const c_Frame& f = image.frames[frame];
  vt_graphics_renderDevice->DrawSurface2(image.surface, left, top, f.x, f.y, image.width, image.height);
}

}  // namespace

c_Image* vt_graphics_LoadImage(const String& path, int frameCount, int flags) {
  gxtkSurface* surface = LoadDataSurface(path, flags);
  if (!surface) return nullptr;
  return (new c_Image)->m_new()->p_Init(surface, frameCount, flags);
}

c_Image* vt_graphics_LoadImage2(const String& path, int frameWidth, int frameHeight, int frameCount, int flags) {
  gxtkSurface* surface = LoadDataSurface(path, flags);
  if (!surface) return nullptr;
  // The whole surface is the source rectangle, and frames start at its top-left corner.
  return (new c_Image)
      ->m_new()
      ->p_Init2(surface, 0, 0, frameWidth, frameHeight, frameCount, flags, nullptr, 0, 0, surface->Width(),
                surface->Height());
}

int vt_graphics_DrawImage(c_Image* image, float x, float y, int frame) {
  vt_graphics_context->p_Validate();
  // Subtracting the handle places the handle point at (x, y).
  DrawFrame(*image, x - image->handleX, y - image->handleY, frame);
  return 0;
}

int vt_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY, int frame) {
  float cosine, sine;
  vt_graphics_RotationOf(rotation, cosine, sine);
  vt_graphics_PushMatrix();
  vt_graphics_Transform(1, 0, 0, 1, x, y);
  vt_graphics_Transform(cosine, -sine, sine, cosine, 0, 0);
  vt_graphics_Transform(scaleX, 0, 0, scaleY, 0, 0);
  // The last transform moves the handle to the origin, so the scale and the rotation turn about
  // it, and the first transform carries it to (x, y).
  vt_graphics_Transform(1, 0, 0, 1, -image->handleX, -image->handleY);
  vt_graphics_context->p_Validate();
  DrawFrame(*image, 0, 0, frame);  // the handle is already in the transform
  // Restores the caller's transform.
  vt_graphics_PopMatrix();
  return 0;
}

int vt_graphics_SetFont(c_Image* font, int firstChar) {
  c_GraphicsContext& g = *vt_graphics_context;
  if (!font) {
    // Loaded once and kept in the context: 96 frames for the characters from 32. A failed load
    // leaves it null, and the next call tries again.
    if (!g.defaultFontImage) g.defaultFontImage = vt_graphics_LoadImage("kessa_font.png", 96, c_Image::ImagePadX);
    font = g.defaultFontImage;
    firstChar = 32;
  }
  g.fontImage = font;
  g.fontFirstChar = firstChar;
  return 0;
}
