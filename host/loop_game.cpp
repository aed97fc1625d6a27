// The loop of every platform: the fixed-rate main loop with bounded
// catch-up, suspension by window state, the update rate and clock, and
// (re-)opening the window through the platform's window system.
#include <cstdint>
#include <cstdlib>

#include "base/data_path.h"
#include "host/window_callbacks.h"
#include "host/vt_game.h"
#include "host/window_icon.h"
#include "input/key_codes.h"

namespace {

// The most updates run before one render when the loop has fallen behind.
constexpr int MaxCatchUpUpdates = 4;
// The title of a normal window.
constexpr const char* WindowTitle = "Brakkel";

}  // namespace

VtLoopGame::VtLoopGame(VtWindowSystem* windows) : windows(windows) {}

void VtLoopGame::SetUpdateRate(int rate) {
  updateRate = rate;
  if (rate == 0) return;
  updatePeriod = 1.0 / rate;
  nextUpdate = windows->Time() + updatePeriod;
}

int VtLoopGame::Millisecs() {
  // Through 64 bits so a long run wraps like 32-bit arithmetic instead of
  // overflowing the conversion.
  return static_cast<int32_t>(static_cast<int64_t>(windows->Time() * 1000.0));
}

void VtLoopGame::OpenUrl(const String& address) {
  if (urlOpener) urlOpener(address.ToLatin1());
}

void VtLoopGame::Run() {
  StartRun();
  for (;;) {
    const VtLoopNext next = RunPass();
    switch (next.kind) {
      case VtLoopNext::Kind::Quit:
        return;
      case VtLoopNext::Kind::Sleep:
        windows->Sleep(next.seconds);  // the loop polls again before anything else
        break;
      case VtLoopNext::Kind::WaitEvents:
        windows->WaitEvents();
        break;
      case VtLoopNext::Kind::Pass:
        break;
    }
  }
}

void VtLoopGame::StartRun() {
  OpenFirstWindow();
  if (!windows->WindowOpen()) return;  // nothing to draw with: the loop's first pass ends the run
  StartGame();
  viewer.Start();
  RenderGame();
  LoadWindowIcon();  // after the first frame, which it must not delay
}

VtLoopNext VtLoopGame::RunFrame() {
  const VtLoopNext next = RunPass();
  if (next.kind != VtLoopNext::Kind::Pass) return next;
  return {VtLoopNext::Kind::Sleep, 0};  // the next frame goes on
}

VtLoopNext VtLoopGame::RunPass() {
  windows->PollEvents();
  if (!windows->WindowOpen() || viewer.Over()) return {VtLoopNext::Kind::Quit};
  FollowWindowState();

  if (updateRate == 0 || suspended) {
    if (!iconified) RenderGame();
    return {VtLoopNext::Kind::WaitEvents};
  }
  const double delay = nextUpdate - windows->Time();
  if (delay > 0) return {VtLoopNext::Kind::Sleep, delay};
  if (!RunUpdateBatch()) {
    RenderGame();
    if (updateRate != 0) nextUpdate = windows->Time();  // drop the backlog
  }
  return {VtLoopNext::Kind::Pass};
}

void VtLoopGame::OpenFirstWindow() {
  if (viewer.OpenFirstWindow(fullScreenAtStart)) return;
  if (fullScreenAtStart) {
    OpenFullScreenWindow();
  } else {
    constexpr int Bits = vt_window_ColourBits;
    SetWindow(vt_window_Width, vt_window_Height, Bits, Bits, Bits, 0, 0, 0, false);
  }
}

void VtLoopGame::FollowWindowState() {
  if (!viewer.SuspendsWithWindow()) return;
  if (windows->Iconified()) {
    if (!suspended) {
      iconified = true;
      SuspendGame();
    }
  } else if (windows->Focused()) {
    if (suspended) {
      iconified = false;
      ResumeGame();
      nextUpdate = windows->Time();  // the first update after resuming runs at once
    }
  } else if (!suspended) {
    SuspendGame();  // without focus: iconified keeps its value
  }
}

bool VtLoopGame::RunUpdateBatch() {
  for (int i = 0; i < MaxCatchUpUpdates; ++i) {
    nextUpdate += updatePeriod;
    UpdateGame();
    if (updateRate == 0 || nextUpdate > windows->Time() || viewer.RendersEveryUpdate()) {
      RenderGame();
      return true;
    }
  }
  return false;
}

void VtLoopGame::SetWindow(int width, int height, int red, int green, int blue, int alpha, int depth,
                           int stencil, bool fullscreen) {
  if (!viewer.GameOpensWindow(width, height)) return;
  ReplaceWindow({.width = width,
                 .height = height,
                 .redBits = red,
                 .greenBits = green,
                 .blueBits = blue,
                 .alphaBits = alpha,
                 .depthBits = depth,
                 .stencilBits = stencil,
                 .fullscreen = fullscreen});
}

void VtLoopGame::ReplaceWindow(const VtWindowDesc& desc) {
  ReleaseHeldKeys();
  // The windowing layer closes the old window with its OpenGL context, opens
  // the new one (centred and titled when it is a normal window) and makes its
  // context current. Failure is noticed by the loop: the window is not open.
  VtWindowDesc titled = desc;
  titled.title = WindowTitle;
  if (!windows->OpenWindow(titled, &windowEvents) || windows->OpenedNewContext()) vt_graphics_NewContext();
}

void VtLoopGame::OpenFullScreenWindow() {
  const VtDisplayMode desktop = windows->DesktopMode();
  SetWindow(desktop.width, desktop.height, desktop.redBits, desktop.greenBits, desktop.blueBits, 0, 0, 0, true);
}

void VtLoopGame::LoadWindowIcon() {
  if (!windows->ShowsIcon()) return;
  std::vector<VtWindowIcon> images;
  for (const int size : vt_icon_Sizes) {
    const String path = vt_data_FixDataPath(String(vt_icon_File(size)));
    int width = 0, height = 0, bytesPerPixel = 0;
    unsigned char* pixels = LoadImageData(path, width, height, bytesPerPixel);
    if (pixels && bytesPerPixel == 4) {
      images.push_back({width, height, std::vector<unsigned char>(pixels, pixels + 4 * width * height)});
    }
    std::free(pixels);
  }
  windows->SetIcon(images);
}

// Keys held while the window closes would never see their release; the game
// is told of it before the new window opens, from the highest code down.
void VtLoopGame::ReleaseHeldKeys() {
  for (int code = c_InputDevice::KeyCodeCount - 1; code > 0; --code) {
    if (windows->KeyPressed(code)) KeyEvent(c_VtGameEvent::KeyUp, code);
  }
}

VtVideoMode* VtLoopGame::GetDesktopMode() {
  const VtDisplayMode mode = windows->DesktopMode();
  return new VtVideoMode(mode.width, mode.height, mode.redBits, mode.greenBits, mode.blueBits);
}

void VtLoopGame::KeyEvent(int event, int data) {
  if (viewer.PassKey(event, data)) VtGame::KeyEvent(event, data);
}

void VtLoopGame::MouseEvent(int event, int data, float x, float y) {
  if (viewer.PassInput()) VtGame::MouseEvent(event, data, x, y);
}

void VtLoopGame::TouchEvent(int event, int data, float x, float y) {
  if (viewer.PassInput()) VtGame::TouchEvent(event, data, x, y);
}

void VtLoopGame::MotionEvent(int event, int data, float x, float y, float z) {
  if (viewer.PassInput()) VtGame::MotionEvent(event, data, x, y, z);
}

void VtLoopGame::OnWindowClose() {
  KeyEvent(c_VtGameEvent::KeyDown, vt_keys::Close);
  KeyEvent(c_VtGameEvent::KeyUp, vt_keys::Close);
}

void VtLoopGame::WindowEvents::OnKey(int key, VtKeyAction action) { vt_window_OnKey(host, key, action); }

void VtLoopGame::WindowEvents::OnChar(unsigned codepoint) { vt_window_OnChar(host, codepoint); }

void VtLoopGame::WindowEvents::OnMouseButton(int button, VtKeyAction action) {
  double x = 0, y = 0;
  host->windows->CursorPos(x, y);
  vt_window_OnMouseButton(host, button, action, x, y);
}

void VtLoopGame::WindowEvents::OnMousePos(double x, double y) { vt_window_OnMousePos(host, x, y); }

void VtLoopGame::WindowEvents::OnWindowClose() { host->OnWindowClose(); }

void VtLoopGame::GraphicsWindow::WindowSize(int& width, int& height) {
  width = height = 0;
  if (host->windows) host->windows->WindowSize(width, height);
}

void VtLoopGame::GraphicsWindow::SwapBuffers() {
  if (host->windows) host->windows->SwapBuffers();
}
