// A fixed-capacity text for building what a frame draws (scores, rates,
// score lists) without allocating. Text beyond the capacity is cut off.
#pragma once

#include "base/vantel_types.h"

class c_TextBuffer {
 public:
  static constexpr int Capacity = 1024;

  c_TextBuffer& Clear() {
    length = 0;
    return *this;
  }
  c_TextBuffer& Append(const char* ascii);
  c_TextBuffer& Append(const String& text);
  c_TextBuffer& AppendChar(int code);
  // Plain decimal text of an int.
  c_TextBuffer& AppendInt(int value);
  // The text of a float as String::FromFloat writes it ("%.17lg", ".0" added
  // when there is neither a point nor an exponent).
  c_TextBuffer& AppendFloat(double value);
  // The number right-justified in exactly width characters, padded on the
  // left with repeats of pad (as p_rstr of the game object).
  c_TextBuffer& AppendRight(int number, int width, const String& pad);

  int Length() const { return length; }
  int operator[](int index) const { return chars[index]; }
  const char16_t* Data() const { return chars; }
  String ToString() const { return String(chars, length); }

 private:
  char16_t chars[Capacity];
  int length = 0;
};
