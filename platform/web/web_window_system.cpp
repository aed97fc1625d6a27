#include "platform/web/web_window_system.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>

namespace {

// Asks the page to show the canvas full screen or in the page. The browser
// refuses a request made long after the player's last key press or click;
// the canvas then stays in the page.
void ShowFullScreen(bool fullScreen) {
  EM_ASM({ if (Module.brakkelFullScreen) Module.brakkelFullScreen($0 != 0); }, fullScreen);
}

}  // namespace

bool VtWebWindowSystem::OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) {
  if (WindowOpen()) {
    int width = 0, height = 0;
    WindowSize(width, height);
    if (width == desc.width && height == desc.height) {
      ShowFullScreen(desc.fullscreen);
      newContext = false;
      return true;
    }
    // Emscripten's GLFW reports a destroyed window as a close request,
    // which the game would take for the player's.
    glfwSetWindowCloseCallback(glfwGetCurrentContext(), nullptr);
  }
  VtWindowDesc inPage = desc;
  inPage.fullscreen = false;
  newContext = true;
  if (!VtGlfwWindowSystem::OpenWindow(inPage, events)) return false;
  ShowFullScreen(desc.fullscreen);
  return true;
}

bool VtWebWindowSystem::Iconified() { return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0; }

bool VtWebWindowSystem::Focused() {
  return EM_ASM_INT({ return Module.brakkelFocused && Module.brakkelFocused() ? 1 : 0; }) != 0;
}

VtDisplayMode VtWebWindowSystem::DesktopMode() {
  constexpr int Bits = vt_window_ColourBits;
  return VtDisplayMode{vt_window_Width, vt_window_Height, Bits, Bits, Bits};
}
