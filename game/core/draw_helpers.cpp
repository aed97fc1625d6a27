// Drawing helpers that append records to the draw list, and pointer hit tests.

#include "game/core/draw_record.h"
#include "game/core/image_info.h"
#include "game/core/my_app.h"

namespace {
// True only above the missing marker -3717, so a float parameter left at its default reads as not
// given; any value at or below the marker reads the same way.
bool Given(float value) { return value > vt_Brakkel_Missing; }
}  // namespace

void c_MyApp::p_AppendRecord(float kind, float x, float y, float w, float h, float frame) {
  // drawCount counts floats, not records, and grows by 15 per record, so with 37500 floats the
  // limit is 37485. A list already holding 2498 records (37470) takes one more, which fills floats
  // 37470 to 37484; after that, appends are dropped without notice until p_CLS2D empties the list.
  if (drawCount >= DrawListLimit) return;
  using namespace vt_draw_record;
  float* record = drawList.Data() + drawCount;
  record[Kind] = kind;
  record[X] = x;
  record[Y] = y;
  // Rotation, colour, alpha and blend come from the current draw state. Fields 8, 9 and 14 keep
  // whatever an earlier frame left there.
  record[Rotation] = rotation;
  record[Width] = w;
  record[Height] = h;
  record[Frame] = frame;
  record[Alpha] = alpha;
  record[Red] = colR;
  record[Green] = colG;
  record[Blue] = colB;
  record[Blend] = static_cast<float>(blend);
  drawCount += DrawRecordSize;
}

// Unit size, no rotation, opaque white and blend 1; p_CLS2D applies these at every clear.
int c_MyApp::p_ResetDraw() {
  sizeX = sizeY = 1;
  rotation = 0;
  colR = colG = colB = 255;
  alpha = 1;
  blend = 1;
  return 0;
}

int c_MyApp::p_CLS2D(float red, float green, float blue, float alphaValue) {
  // The clear colour changes only when red is given. Green and blue are then taken as passed, and
  // alpha is optional on its own.
  if (Given(red)) {
    clsRed = red;
    clsGreen = green;
    clsBlue = blue;
    if (Given(alphaValue)) clsAlpha = alphaValue;
  }
  p_ResetDraw();
  // Rendering stops at drawCount, so records from before the clear are never drawn again.
  drawCount = 0;
  return 0;
}

int c_MyApp::p_SetSize(float x, float y) {
  sizeX = x;
  // One argument gives equal sizes: p_SetSize(2) sets both to 2.
  sizeY = Given(y) ? y : x;
  return 0;
}

int c_MyApp::p_SetRot(float angle) {
  // Stored negated: p_SetRot(30) keeps -30, which rendering hands to image drawing as degrees.
  rotation = -angle;
  return 0;
}

int c_MyApp::p_SetCol(float red, float green, float blue, float alphaValue) {
  colR = red;
  colG = green;
  colB = blue;
  if (Given(alphaValue)) alpha = alphaValue;
  return 0;
}

int c_MyApp::p_Alpha(float alphaValue) {
  alpha = alphaValue;
  return 0;
}

int c_MyApp::p_Rect(float x, float y, float width, float height) {
  // The missing marker doubles as the rectangle kind.
  p_AppendRecord(vt_Brakkel_Missing, x, y, width, height, 0);
  return 0;
}

int c_MyApp::p_Oval(float x, float y, float radiusX, float radiusY) {
  p_AppendRecord(vt_Brakkel_EllipseKind, x, y, radiusX, radiusY, 0);
  return 0;
}

int c_MyApp::p_DrawImg(int slot, float x, float y, float frame) {
  // The width and height fields carry the sizeX and sizeY scale, not pixels.
  p_AppendRecord(static_cast<float>(slot), x, y, sizeX, sizeY, frame);
  return 0;
}

namespace {
// Strictly inside the box centred on (x, y) with the given half sizes.
bool Inside(int px, int py, float x, float y, float halfWidth, float halfHeight) {
  // Comparisons are strict, so a point exactly on an edge misses.
  return px > x - halfWidth && px < x + halfWidth && py > y - halfHeight && py < y + halfHeight;
}

// Half a frame's width or height of an image slot in virtual pixels, at the draw scale and size.
float HalfExtent(const Array<int>& imageInfo, int slot, int field, float drawScale, float size) {
  // For a frame width of 32, draw scale 0.5 and size 2: 32 × 0.5 × 2 × 0.5 = 16.
  return imageInfo[vt_image_info::Index(slot, field)] * drawScale * size * 0.5f;
}
}  // namespace

int c_MyApp::p_Button(int slot, float x, float y, int frame) {
  p_DrawImg(slot, x, y, static_cast<float>(frame));
  const float halfWidth = HalfExtent(imageInfo, slot, vt_image_info::FrameWidth, imageDrawScale, sizeX);
  const float halfHeight = HalfExtent(imageInfo, slot, vt_image_info::FrameHeight, imageDrawScale, sizeY);
  int hit = 0;
  for (int i = 0; i < TouchCount; ++i) {
    // A touch that is up holds -3717 coordinates, so it misses any box that does not reach that
    // far. The loop checks all ten touches, and the result is also kept in buttonHit.
    if (pointerDown > 0 && Inside(touchX[i], touchY[i], x, y, halfWidth, halfHeight)) hit = 1;
  }
  buttonHit = hit;
  return hit;
}

int c_MyApp::p_Button0(int slot, float x, float y, int frame) {
  p_DrawImg(slot, x, y, static_cast<float>(frame));
  const float halfWidth = HalfExtent(imageInfo, slot, vt_image_info::FrameWidth, imageDrawScale, sizeX);
  const float halfHeight = HalfExtent(imageInfo, slot, vt_image_info::FrameHeight, imageDrawScale, sizeY);
  // Tests touch 0 only and leaves buttonHit untouched.
  return pointerDown > 0 && Inside(touchX[0], touchY[0], x, y, halfWidth, halfHeight) ? 1 : 0;
}

int c_MyApp::p_MouseIn_Centered(float x, float y, float width, float height) {
  for (int i = 0; i < TouchCount; ++i) {
    // Unlike the buttons, this checks each touch's own down flag and halves the full sizes it is
    // given; it returns at the first hit.
    if (touchDown[i] && Inside(touchX[i], touchY[i], x, y, width / 2, height / 2)) return 1;
  }
  return 0;
}
