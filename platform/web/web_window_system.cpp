#include "platform/web/web_window_system.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>

#include "graphics/graphics_device.h"

// The largest draw the renderer makes must fit the GL emulation's buffers.
static_assert(gxtkGraphics::MaxBatchVertices * sizeof(gxtkVertex) <= VT_WEB_GL_DRAW_BYTES,
              "the renderer's batch is larger than a draw the page's GL can take");

namespace {

// Asks the page to show the canvas full screen or in the page. The browser
// refuses a request made long after the player's last key press or click;
// the canvas then stays in the page.
void ShowFullScreen(bool fullScreen) {
  EM_ASM({ if (Module.brakkelFullScreen) Module.brakkelFullScreen($0 != 0); }, fullScreen);
}

// The canvas's size as the page set it.
void CanvasSize(int& width, int& height) {
  width = EM_ASM_INT({ return Module.canvas.width; });
  height = EM_ASM_INT({ return Module.canvas.height; });
}

}  // namespace

bool VtWebWindowSystem::OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) {
  newContext = !WindowOpen();
  if (newContext) {
    VtWindowDesc inPage = desc;
    inPage.fullscreen = false;
    CanvasSize(inPage.width, inPage.height);
    if (!VtGlfwWindowSystem::OpenWindow(inPage, events)) return false;
  }
  ShowFullScreen(desc.fullscreen);
  return true;
}

void VtWebWindowSystem::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  EM_ASM({ Module.canvas.width = $0; Module.canvas.height = $1; }, width, height);
  KeepSize(width, height);
}

bool VtWebWindowSystem::Iconified() { return EM_ASM_INT({ return document.hidden ? 1 : 0; }) != 0; }

bool VtWebWindowSystem::Focused() {
  return EM_ASM_INT({ return Module.brakkelFocused && Module.brakkelFocused() ? 1 : 0; }) != 0;
}

VtDisplayMode VtWebWindowSystem::DesktopMode() {
  constexpr int Bits = vt_window_ColourBits;
  int width = 0, height = 0;
  CanvasSize(width, height);
  return VtDisplayMode{width, height, Bits, Bits, Bits};
}
