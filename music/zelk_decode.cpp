// Turning one frame of a tune image into the cells of one pattern.
#include <GL/gl.h>

#include "graphics/graphics_context.h"
#include "graphics/image.h"
#include "music/zelk_player.h"

namespace {

constexpr int Size = c_ZelkPlayer::FrameSize;
constexpr int Tracks = 8;
constexpr int Columns = 8;

// Stores the cells of pattern k from the blue bytes of the frame, blueAt(x, y)
// being the premultiplied blue byte of frame pixel (x, y).
template <class BlueAt>
void StoreCells(int k, BlueAt blueAt, Array<int>& tuneData, Array<int>& lastPattern) {
  for (int y = 0; y < Size; ++y) {
    for (int t = 0; t < Tracks; ++t) {
      for (int c = 0; c < Columns; ++c) {
        const int value = blueAt(Columns * t + c, y) / 8;
        tuneData[k * c_ZelkPlayer::PatternCells + t * c_ZelkPlayer::TrackCells + y * c_ZelkPlayer::RowCells + c] =
            value;
        if (value != 0) lastPattern[t] = k;
      }
    }
  }
}

}  // namespace

bool vt_zelk_CanDecodeInFrameBuffer() {
  gxtkGraphics* device = vt_graphics_renderDevice;
  return device && device->Width() >= Size && device->Height() >= Size && glGetString(GL_VERSION) != nullptr;
}

void vt_zelk_DecodeFrameRendered(c_Image* image, int frame, Array<int>& pixels, Array<int>& tuneData,
                                 Array<int>& lastPattern) {
  gxtkGraphics* device = vt_graphics_renderDevice;
  // An almost black background whose blue is 0, so that the premultiplied
  // texel drawn over it keeps its own blue byte.
  device->Cls(1, 0, 0);
  vt_graphics_SetAlpha(1);
  vt_graphics_SetColor(1, 0, 0);
  vt_graphics_DrawRect(0, 0, Size, Size);
  vt_graphics_SetColor(255, 255, 255);
  // The centre handle puts the frame on window pixels 0 to 63, one texel each.
  vt_graphics_DrawImage(image, Size / 2, Size / 2, frame);
  device->ReadPixels(pixels, 0, 0, Size, Size, 0, Size);
  StoreCells(
      frame, [&pixels](int x, int y) { return pixels[y * Size + x] & 0xFF; }, tuneData, lastPattern);
}

void vt_zelk_DecodeFrameDirect(c_Image* image, int frame, Array<int>& tuneData, Array<int>& lastPattern) {
  gxtkSurface* surface = image->surface;
  const unsigned char* data = surface->PixelData();
  if (!data) return;
  const int bytesPerPixel = surface->BytesPerPixel();
  const int width = surface->Width();
  // Grey images have one colour byte, which stands for blue as well.
  const int blueByte = bytesPerPixel >= 3 ? 2 : 0;
  const int left = image->frames[frame].x;
  const int top = image->frames[frame].y;
  StoreCells(
      frame,
      [&](int x, int y) { return static_cast<int>(data[((top + y) * width + left + x) * bytesPerPixel + blueByte]); },
      tuneData, lastPattern);
}
