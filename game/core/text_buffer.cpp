// Fixed-capacity text building without allocation.

#include "game/core/text_buffer.h"

#include <cstdio>
#include <cstring>

c_TextBuffer& c_TextBuffer::AppendChar(int code) {
  if (length < Capacity) chars[length++] = static_cast<char16_t>(code);
  return *this;
}

c_TextBuffer& c_TextBuffer::Append(const char* ascii) {
  for (; *ascii; ++ascii) AppendChar(static_cast<unsigned char>(*ascii));
  return *this;
}

c_TextBuffer& c_TextBuffer::Append(const String& text) {
  for (int i = 0; i < text.Length(); ++i) AppendChar(text[i]);
  return *this;
}

c_TextBuffer& c_TextBuffer::AppendInt(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  return Append(digits);
}

c_TextBuffer& c_TextBuffer::AppendFloat(double value) {
  char digits[40];
  std::snprintf(digits, sizeof digits - 2, "%.17lg", value);
  if (!std::strpbrk(digits, ".eEn")) std::strcat(digits, ".0");  // "n" covers nan and inf
  return Append(digits);
}

c_TextBuffer& c_TextBuffer::AppendRight(int number, int width, const String& pad) {
  if (width <= 0) return *this;
  char digits[16];
  const int digitCount = std::snprintf(digits, sizeof digits, "%d", number);
  // The last `width` characters of pad repeated width + 1 times followed by
  // the digits; when that text is shorter than width it is taken whole.
  const int padLength = pad.Length() * (width + 1);
  const int total = padLength + digitCount;
  const int start = total > width ? total - width : 0;
  for (int i = start; i < total; ++i) {
    AppendChar(i < padLength ? pad[i % pad.Length()] : digits[i - padLength]);
  }
  return *this;
}
