/*
 * Implements the String members the header leaves out of line, plus the UTF-8 encoder they share.
 * Text comes in as UTF-8 and is decoded once into 16-bit characters by DecodeSourceUtf8; FromInt
 * and FromFloat print with snprintf and then pass through that same decoder. ToUtf8 and
 * vtAppendUtf8 encode with the matching one-to-three-byte rule, so characters below 0x10000
 * survive a round trip. Slice, Find and ToInt take loose input (negative indices, out-of-range
 * starts, signs and blanks) and clamp it or stop early, rather than failing.
 */
#include "base/vantel_types.h"

#include <cstdio>
#include <cstring>

namespace {

// Decodes UTF-8 source text into 16-bit characters. Used for literals and
// program-made texts, which are valid; invalid bytes are taken as they are.
std::u16string DecodeSourceUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    unsigned c = static_cast<unsigned char>(bytes[i]);
    // A lead byte of 0xE0 or more takes two more bytes; for example E2 82 AC gives
    // (2<<12)|(2<<6)|0x2C = 0x20AC. A lead byte too near the end for its continuation bytes falls
    // through to the single-byte branch.
    if (c >= 0xE0 && i + 2 < bytes.size()) {
      out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F)));
      i += 3;
    } else if (c >= 0xC0 && i + 1 < bytes.size()) {
      // For example, C3 A9 gives (3<<6)|0x29 = 0xE9.
      out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
      i += 2;
    } else {
      // ASCII, stray continuation bytes and cut-off leads are each kept as one character of the
      // same value.
      out.push_back(static_cast<char16_t>(c));
      i += 1;
    }
  }
  return out;
}

}  // namespace

// A null pointer becomes the empty text instead of reaching string_view.
String::String(const char* utf8) : String(std::string_view(utf8 ? utf8 : "")) {}

String::String(std::string_view utf8) : chars_(DecodeSourceUtf8(utf8)) {}

String::String(const char16_t* text) : chars_(text ? text : u"") {}

// The code is cut to its low 16 bits.
String String::FromChar(int code) { return String(std::u16string(1, static_cast<char16_t>(code))); }

String String::FromInt(int value) {
  char text[16];
  // Sixteen bytes hold the longest int, "-2147483648", and its terminating zero.
  std::snprintf(text, sizeof text, "%d", value);
  return String(text);
}

String String::FromFloat(double value) {
  char text[40];
  // Seventeen significant digits let the text read back as the same double. For example, 1.0
  // prints "1" and becomes "1.0", 0.1 prints "0.10000000000000001", and 1e20 keeps "1e+20"
  // unchanged because of its 'e'.
  std::snprintf(text, sizeof text, "%.17g", value);
  if (!std::strpbrk(text, ".eEn")) std::strcat(text, ".0");  // 'n': inf and nan keep their text
  return String(text);
}

String String::Slice(int from, int to) const {
  const int length = Length();
  // Negative indices count from the end. On "hello", Slice(1, -1) becomes 1..4, "ell", and
  // Slice(-2) becomes 3..5, "lo".
  if (from < 0) from += length;
  if (to < 0) to += length;
  if (from < 0) from = 0;
  if (to > length) to = length;
  // This also covers a from past the end, because to has already been clamped to the length.
  if (from >= to) return String();
  return String(chars_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

int String::Find(const String& what, int start) const {
  if (start < 0) start = 0;
  // A start equal to Length() is still searched, so an empty what is found there.
  if (start > Length()) return -1;
  const size_t at = chars_.find(what.chars_, static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

bool String::StartsWith(const String& prefix) const {
  return chars_.size() >= prefix.chars_.size() && chars_.compare(0, prefix.chars_.size(), prefix.chars_) == 0;
}

bool String::EndsWith(const String& suffix) const {
  return chars_.size() >= suffix.chars_.size() &&
         chars_.compare(chars_.size() - suffix.chars_.size(), suffix.chars_.size(), suffix.chars_) == 0;
}

String String::ToLower() const {
  std::u16string out = chars_;
  // Only ASCII letters change; every other character is kept as it is.
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return String(std::move(out));
}

int String::ToInt() const {
  size_t i = 0;
  while (i < chars_.size() && (chars_[i] == u' ' || chars_[i] == u'\t')) ++i;
  bool negative = false;
  if (i < chars_.size() && (chars_[i] == u'-' || chars_[i] == u'+')) negative = chars_[i++] == u'-';
  uint32_t value = 0;  // wraps like the 32-bit arithmetic it feeds
  // For example, "  -12x" reads 12 and returns -12, "4294967297" wraps to 1, and text with no
  // digits gives 0.
  for (; i < chars_.size() && chars_[i] >= u'0' && chars_[i] <= u'9'; ++i) value = value * 10u + (chars_[i] - u'0');
  return static_cast<int>(negative ? 0u - value : value);
}

void vtAppendUtf8(std::string& out, const char16_t* chars, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // For example, 0x20AC becomes E2 82 AC. Each 16-bit unit is encoded on its own, including each
    // half of a surrogate pair.
    const unsigned c = chars[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

std::string String::ToUtf8() const {
  std::string out;
  // One byte per character is the least the result can need.
  out.reserve(chars_.size());
  vtAppendUtf8(out, chars_.data(), chars_.size());
  return out;
}

std::string String::ToLatin1() const {
  std::string out(chars_.size(), '\0');
  // For example, 0x20AC becomes the byte 0xAC.
  for (size_t i = 0; i < chars_.size(); ++i) out[i] = static_cast<char>(chars_[i] & 0xFF);
  return out;
}
