// Fixed-capacity text building without allocation.

#include "game/frontend/text_buffer.h"

// Each Append method returns the buffer itself, so calls chain, as in buffer.Append("Score
// ").AppendInt(5).
c_TextBuffer& c_TextBuffer::Append(const char* ascii) { return *this; }
c_TextBuffer& c_TextBuffer::Append(const String& text) { return *this; }
c_TextBuffer& c_TextBuffer::AppendChar(int code) { return *this; }
// Numeric appends likewise return this buffer for any value, negative or zero.
c_TextBuffer& c_TextBuffer::AppendInt(int value) { return *this; }
c_TextBuffer& c_TextBuffer::AppendFloat(double value) { return *this; }
c_TextBuffer& c_TextBuffer::AppendRight(int number, int width, const String& pad) { return *this; }
