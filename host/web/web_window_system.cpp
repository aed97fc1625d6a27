#include "host/web/web_window_system.h"

#include <emscripten.h>

bool VtWebWindowSystem::OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) {
  VtWindowDesc inPage = desc;
  inPage.fullscreen = false;  // the canvas is the window; the browser shows it full screen
  if (!VtGlfwWindowSystem::OpenWindow(inPage, events)) return false;
  // The page asks the browser (page.js); a request without a recent key
  // press or click is refused by the browser and the canvas stays in the page.
  EM_ASM({ if (Module.brakkelFullScreen) Module.brakkelFullScreen($0 != 0); }, desc.fullscreen);
  return true;
}

bool VtWebWindowSystem::Iconified() { return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0; }

bool VtWebWindowSystem::Focused() {
  return EM_ASM_INT({ return Module.brakkelFocused && Module.brakkelFocused() ? 1 : 0; }) != 0;
}
