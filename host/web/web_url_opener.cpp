// Opening a web address from the page: a new tab of the player's browser.
#include <emscripten.h>

#include <string>

#include "host/vt_game.h"

void VtGlfwGame::OpenUrl(const String& address) {
  const std::string url = address.ToLatin1();
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}
