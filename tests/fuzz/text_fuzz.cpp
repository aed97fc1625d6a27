// Any bytes decode to text of at most one character per byte, and valid
// text written back as UTF-8 decodes to the same characters.
#include <cstdlib>

#include "base/state_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const String text = vt_files_DecodeText(data, size);
  if (static_cast<size_t>(text.Length()) > size) std::abort();
  const std::string utf8 = text.ToUtf8();
  const String again = vt_files_DecodeText(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
  // A leading U+FEFF is written as a byte-order mark and read back as one;
  // apart from that, what the saver writes the loader reads back unchanged.
  if (!(text.Length() > 0 && text[0] == 0xFEFF) && again != text) std::abort();
  return 0;
}
