#include "input/key_translation.h"

#include "input/key_codes.h"

namespace {

// The character the Delete key types.
constexpr int DeleteCharacter = 127;
// Navigation keys type characters above every code point: this plus the key code.
constexpr int NavigationCharacters = 65536;

}  // namespace

int KeyToChar(int code) {
  switch (code) {
    case vt_keys::Backspace:
    case vt_keys::Tab:
    case vt_keys::Enter:
    case vt_keys::Escape: return code;
    case vt_keys::Delete: return DeleteCharacter;
    default: break;
  }
  // Page Up to cursor down, and Insert, type NavigationCharacters plus their key code.
  if ((code >= vt_keys::PageUp && code <= vt_keys::Down) || code == vt_keys::Insert) return NavigationCharacters + code;
  return 0;
}
