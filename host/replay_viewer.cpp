/*
 * Keeps a watched replay apart from play: with no replay set, each query answers as in play and
 * the host handles input and windows itself. Watch takes the recorded size as both the run's
 * drawing size and the viewer's window size. After that, GameOpensWindow moves only the drawing
 * size and SizeWindow only the viewer's. Key events only set flags, which Over acts on outside the
 * window callbacks.
 */
#include "host/replay_viewer.h"

#include <algorithm>

#include "host/vt_game.h"
#include "input/key_codes.h"

namespace {

// The viewer's window is no larger than the desktop: a larger one would only
// cost memory and drawing time, since the screen shows no more of the run
// (which is drawn in the window's middle).
void KeepOnDesktop(VtWindowSystem& windows, int& width, int& height) {
  // A desktop side of zero or less puts no bound on that side.
  const VtDisplayMode desktop = windows.DesktopMode();
  if (desktop.width > 0) width = std::min(width, desktop.width);
  if (desktop.height > 0) height = std::min(height, desktop.height);
}

}  // namespace

void VtReplayViewer::Watch(VtWatchedReplay* replay) {
  watched = replay;
  if (!replay) return;
  viewerWidth = drawingWidth = replay->Width();
  viewerHeight = drawingHeight = replay->Height();
}

void VtReplayViewer::Start() {
  if (watched) watched->Start();
}

bool VtReplayViewer::PassKey(int event, int data) {
  if (!watched) return true;
  if (event != c_VtGameEvent::KeyDown) return false;
  if (data == vt_keys::Escape || data == vt_keys::F4 || data == vt_keys::Close) left = true;
  if (data == vt_keys::F11) flipAsked = true;
  return false;
}

bool VtReplayViewer::DrawingSize(int& width, int& height) const {
  if (!watched) return false;
  // Example: a 640x480 run in a 640x480 window gives false, so the game draws at the window's
  // size; once the run asks for 800x600, this gives 800x600, drawn in the window's middle.
  if (!fullScreen && drawingWidth == viewerWidth && drawingHeight == viewerHeight) return false;
  width = drawingWidth;
  height = drawingHeight;
  return true;
}

bool VtReplayViewer::GameOpensWindow(int width, int height) {
  if (!watched) return true;
  drawingWidth = width;
  drawingHeight = height;
  return false;
}

bool VtReplayViewer::OpenFirstWindow(bool fullScreenAtStart) {
  if (!watched) return false;
  fullScreen = fullScreenAtStart;
  OpenViewerWindow();
  return true;
}

bool VtReplayViewer::Over() {
  if (!watched) return false;
  if (flipAsked) {
    flipAsked = false;
    FlipFullScreen();
  }
  return left || watched->Ended();
}

void VtReplayViewer::FlipFullScreen() {
  fullScreen = !fullScreen;
  // Back in a window: one the run's present size fits in.
  if (!fullScreen) {
    // Example: viewer 640x480 and run at 800x600 give an 800x600 window, which OpenViewerWindow
    // may still shrink to the desktop.
    viewerWidth = std::max(viewerWidth, drawingWidth);
    viewerHeight = std::max(viewerHeight, drawingHeight);
  }
  OpenViewerWindow();
}

void VtReplayViewer::SizeWindow(int width, int height) {
  if (!watched) return;
  if (width <= 0) width = viewerWidth;
  if (height <= 0) height = viewerHeight;
  KeepOnDesktop(*windows, width, height);
  // Compared after clamping, so a request that clamps to the present size reopens nothing.
  if (width == viewerWidth && height == viewerHeight) return;
  viewerWidth = width;
  viewerHeight = height;
  // In full screen only the stored size changes; F11 uses it on the way back to a window.
  if (!fullScreen) OpenViewerWindow();
}

void VtReplayViewer::OpenViewerWindow() {
  if (fullScreen) {
    open(vt_window_FullScreen(windows->DesktopMode()));
    return;
  }
  KeepOnDesktop(*windows, viewerWidth, viewerHeight);
  open(vt_window_Normal(viewerWidth, viewerHeight));
}
