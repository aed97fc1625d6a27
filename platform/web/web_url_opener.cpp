/*
 * Opens the address in a new tab; noopener withholds window.opener from it.
 */
#include "platform/web/web_url_opener.h"

#include <emscripten.h>

void vt_web_OpenUrl(const std::string& address) {
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, address.c_str());
}
