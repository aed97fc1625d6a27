// Fields of c_MyApp::imageInfo, three ints per image slot, as the loaders
// record them: frame size in image pixels and frame count, or for a font
// slot its glyph advance and line height in virtual pixels and 128.
#pragma once

namespace vt_image_info {

constexpr int FrameWidth = 0;
constexpr int FrameHeight = 1;
constexpr int FrameCount = 2;
constexpr int GlyphAdvance = FrameWidth;
constexpr int LineHeight = FrameHeight;
constexpr int FieldCount = 3;

// Where a field of a slot lives in imageInfo.
constexpr int Index(int slot, int field) { return slot * FieldCount + field; }

}  // namespace vt_image_info
