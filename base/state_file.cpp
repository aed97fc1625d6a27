/*
 * Holds the platform-independent part of the file services. It reads a stream whole, decodes text
 * by its byte-order mark or by trying UTF-8 and then one character per byte, names a path's
 * folder, and makes names printable. Leftover removal groups the given files by folder and passes
 * each folder's names once to vt_files_RemoveLeftoversIn. A hook, set through
 * vt_files_SetReplacedHook, is run by vt_files_Replaced.
 */
#include "base/state_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/state_file_parts.h"
#include "base/system.h"

std::string vt_files_ReadStream(FILE* file) {
  std::string bytes;
  char block[4096];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, file);
    bytes.append(block, got);
    // A short block means end of file or a read error. A stream that is an exact multiple of 4096
    // bytes long takes one more read, which returns 0.
    if (got < sizeof block) return bytes;
  }
}

namespace {

String DecodeUtf16(const unsigned char* bytes, size_t count, bool bigEndian) {
  // count / 2 drops a trailing odd byte.
  std::u16string text(count / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
    // For example, bytes 0x00 0x41 read as U+0041 big-endian and as U+4100 little-endian.
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
  }
  return String(std::move(text));
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One 16-bit character per sequence of at most three bytes; false when the
// bytes are not UTF-8 of that kind.
bool DecodeUtf8(const unsigned char* bytes, size_t count, std::u16string& text) {
  text.reserve(count);
  for (size_t i = 0; i < count;) {
    const unsigned lead = bytes[i];
    if (lead < 0x80) {
      text.push_back(static_cast<char16_t>(lead));
      i += 1;
    } else if ((lead & 0xE0) == 0xC0) {
      if (i + 1 >= count || !IsContinuation(bytes[i + 1])) return false;
      // Two bytes carry 11 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      text.push_back(static_cast<char16_t>((lead & 0x1F) << 6 | (bytes[i + 1] & 0x3F)));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      if (i + 2 >= count || !IsContinuation(bytes[i + 1]) || !IsContinuation(bytes[i + 2])) return false;
      text.push_back(static_cast<char16_t>((lead & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F)));
      i += 3;
    } else {
      return false;  // a stray continuation byte, or a lead byte of four or more
    }
  }
  return true;
}

String DecodeLatin1(const unsigned char* bytes, size_t count) {
  // Each byte becomes the character with the same number, U+0000 to U+00FF.
  std::u16string text(bytes, bytes + count);
  return String(std::move(text));
}

}  // namespace

String vt_files_DecodeText(const unsigned char* bytes, size_t count) {
  if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return DecodeUtf16(bytes + 2, count - 2, true);
  if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return DecodeUtf16(bytes + 2, count - 2, false);
  if (count > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes += 3;
    count -= 3;
  }
  std::u16string text;
  // A failed UTF-8 pass discards its partial text, and the bytes are decoded again one character
  // per byte, with any UTF-8 mark already skipped.
  if (DecodeUtf8(bytes, count, text)) return String(std::move(text));
  return DecodeLatin1(bytes, count);
}

std::string vt_files_FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of(vt_system_PathSeparators);
  // For example, "save" gives ".", "/save" gives "/" and "a/b/save" gives "a/b".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {
void (*replacedHook)() = nullptr;
}  // namespace

void vt_files_SetReplacedHook(void (*hook)()) { replacedHook = hook; }

void vt_files_Replaced() {
  if (replacedHook) replacedHook();
}

int vt_files_Failed(int result, std::string* why, const char* reason) {
  if (why) *why = reason;
  return result;
}

bool vt_files_IsTemporaryOf(const std::string& entry, const std::string& name) {
  // For example, with name "state" and six letters, "state.ab12Cd" matches; the length, prefix and
  // dot are checked before the letters.
  if (entry.size() != name.size() + 1 + vt_files_TemporaryLetters || entry.compare(0, name.size(), name) != 0 ||
      entry[name.size()] != '.') {
    return false;
  }
  for (size_t i = name.size() + 1; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void vt_files_RemoveLeftovers(const std::vector<std::string>& files) {
  std::vector<std::pair<std::string, std::vector<std::string>>> folders;  // each folder read once
  for (const std::string& file : files) {
    const std::string folder = vt_files_FolderOf(file);
    // npos + 1 wraps to 0, so a bare name is taken whole.
    const std::string name = file.substr(file.find_last_of(vt_system_PathSeparators) + 1);
    auto same = [&](const auto& entry) { return entry.first == folder; };
    auto it = std::find_if(folders.begin(), folders.end(), same);
    if (it == folders.end()) it = folders.insert(folders.end(), {folder, {}});
    it->second.push_back(name);
  }
  for (const auto& [folder, names] : folders) vt_files_RemoveLeftoversIn(folder, names);
}

namespace {

// The lead bytes of UTF-8 sequences of each length, and the lowest
// character such a sequence may encode: two bytes start above the C1
// control characters (U+0080 to U+009F), which a terminal would act on.
struct Utf8Lead {
  unsigned first, last;
  size_t length;
  unsigned lowest;
};
// The first and last fields bound the lead bytes, so 0xC0, 0xC1 and 0xF5 and above are never
// leads; lowest rejects overlong forms.
constexpr Utf8Lead Utf8Leads[] = {{0xC2, 0xDF, 2, 0xA0}, {0xE0, 0xEF, 3, 0x800}, {0xF0, 0xF4, 4, 0x10000}};

// The length of the printable UTF-8 sequence at the start of bytes, 0 when
// there is none.
size_t Utf8Length(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = at(0);
  const auto kind = std::find_if(std::begin(Utf8Leads), std::end(Utf8Leads),
                                 [&](const Utf8Lead& k) { return lead >= k.first && lead <= k.last; });
  if (kind == std::end(Utf8Leads) || bytes.size() < kind->length) return 0;
  const size_t length = kind->length;
  const unsigned lowest = kind->lowest;
  // 0x7F >> length keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
  unsigned code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
    code = code << 6 | (at(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  // For example, E0 80 80 decodes to 0, below 0x800, and is rejected as overlong; ED A0 80 decodes
  // to 0xD800, a surrogate.
  return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

// Where a backslash separates folders it is printed as it is.
bool BackslashSeparates() { return std::strchr(vt_system_PathSeparators, '\\') != nullptr; }

}  // namespace

std::string vt_files_Printable(std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string printable;
  printable.reserve(name.size());
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
    // Printable ASCII is kept one byte at a time; a backslash is kept only where it separates
    // folders.
    size_t keep = byte >= 0x20 && byte < 0x7F && (byte != '\\' || BackslashSeparates()) ? 1 : 0;
    // A byte of 0x80 or more keeps its whole sequence when that sequence is valid. Otherwise only
    // that one byte is escaped, and the bytes after it are tried anew.
    if (byte >= 0x80) keep = Utf8Length(name);
    if (keep > 0) {
      printable.append(name.substr(0, keep));
      name.remove_prefix(keep);
      continue;
    }
    if (byte == '\\') {
      printable += "\\\\";
    } else {
      printable += "\\x";
      printable += hex[byte >> 4];
      printable += hex[byte & 15];
    }
    name.remove_prefix(1);
  }
  return printable;
}
