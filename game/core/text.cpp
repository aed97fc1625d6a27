// Bitmap text laid out into draw records, and right-justified numbers.
//
// The font is the image in slot fontSlot: frame k shows character k + 32.
// Every text is laid out as if prefixed with one space, so a left-aligned
// text's first glyph sits one advance after x.

#include <cmath>
#include <type_traits>

#include "game/core/angles.h"
#include "game/core/image_info.h"
#include "game/core/my_app.h"

namespace {

// Change of a character's advance, in font pixels.
int AdvanceAdjustment(int code) {
  switch (code) {
    case 'w': case 'm': return 2;
    case 'W': case 'M': return 1;
    case 'i': case 'f': case 'l': return -3;
    case 'j': case 's': case 'k': case 'r': case 'z': case 't': case 'n': return -1;
    default: return 0;
  }
}

// A text with the leading space: index 0 is the space, then the characters.
template <class Char>
struct SpacedText {
  const Char* chars;
  int length;
  int Length() const { return length + 1; }
  int operator[](int i) const { return i == 0 ? ' ' : static_cast<int>(static_cast<std::make_unsigned_t<Char>>(chars[i - 1])); }
};

}  // namespace

template <class Char>
static int LayOutText(c_MyApp& app, float x, float y, const Char* chars, int length, float alignX, float alignY) {
  if (length <= 0) return 0;
  const SpacedText<Char> t{chars, length};
  const int glyphAdvance = app.imageInfo[vt_image_info::Index(app.fontSlot, vt_image_info::GlyphAdvance)];
  const int fontLineHeight = app.imageInfo[vt_image_info::Index(app.fontSlot, vt_image_info::LineHeight)];
  const float lineHeight = static_cast<float>(fontLineHeight) * app.sizeY;
  auto advance = [&](int code) { return static_cast<float>(glyphAdvance + AdvanceAdjustment(code)) * app.sizeX; };

  // The width counts every character but the last, truncating as it sums.
  int width = 0;
  for (int i = 0; i + 1 < t.Length(); ++i) width = static_cast<int>(static_cast<float>(width) + advance(t[i]));

  const double theta = app.rotation * vt_angles_DegreesToRadians;
  const float ux = static_cast<float>(std::cos(theta)), uy = static_cast<float>(-std::sin(theta));
  const float vx = static_cast<float>(std::sin(theta)), vy = static_cast<float>(std::cos(theta));
  const float along = static_cast<float>(width) * alignX / 2;
  const float across = lineHeight * (alignY - 1) / 2;
  const float originX = x - ux * along - vx * across;
  const float originY = y - uy * along - vy * across;

  float penX = originX, penY = originY;
  int line = 0;
  for (int i = 0; i < t.Length(); ++i) {
    const int code = t[i];
    if (code == '\\' && i + 1 < t.Length() && t[i + 1] == 'n') {
      ++line;
      penX = originX + vx * lineHeight * static_cast<float>(line);
      penY = originY + vy * lineHeight * static_cast<float>(line);
      ++i;
      continue;
    }
    if (code == 0) continue;
    if (code >= 33 && code <= 159) app.p_DrawImg(app.fontSlot, penX, penY, static_cast<float>(code - 32));
    const float step = advance(code);
    penX += ux * step;
    penY += uy * step;
  }
  return 0;
}

int c_MyApp::p_Text(float x, float y, const char16_t* chars, int length, float alignX, float alignY) {
  return LayOutText(*this, x, y, chars, length, alignX, alignY);
}

int c_MyApp::p_Text(float x, float y, const String& text, float alignX, float alignY) {
  return LayOutText(*this, x, y, text.Data(), text.Length(), alignX, alignY);
}

int c_MyApp::p_Text(float x, float y, const char* text, float alignX, float alignY) {
  int length = 0;
  while (text[length]) ++length;
  return LayOutText(*this, x, y, text, length, alignX, alignY);
}

int c_MyApp::p_Text(float x, float y, const c_TextBuffer& text, float alignX, float alignY) {
  return LayOutText(*this, x, y, text.Data(), text.Length(), alignX, alignY);
}

int c_MyApp::p_Text(float x, float y, int number, float alignX, float alignY) {
  c_TextBuffer digits;
  digits.AppendInt(number);
  return p_Text(x, y, digits, alignX, alignY);
}

String c_MyApp::p_rstr(int number, int width, const String& pad) {
  c_TextBuffer text;
  text.AppendRight(number, width, pad);
  return text.ToString();
}
