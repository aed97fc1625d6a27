// The host's share of watching a recorded game: the player's input is kept
// from the game, the viewer's own keys leave or switch full screen without
// changing the size the run draws at, and the run's end ends the main loop.
#include <algorithm>

#include "host/vt_game.h"
#include "input/key_codes.h"

namespace {

// The viewer's window is no larger than the desktop: a larger one would only
// cost memory and drawing time, since the screen shows no more of the run
// (which is drawn in the window's middle).
void KeepOnDesktop(VtWindowSystem& windows, int& width, int& height) {
  const VtDisplayMode desktop = windows.DesktopMode();
  if (desktop.width > 0) width = std::min(width, desktop.width);
  if (desktop.height > 0) height = std::min(height, desktop.height);
}

}  // namespace

void VtGlfwGame::Watch(VtWatchedReplay* replay) {
  watched = replay;
  if (!replay) return;
  viewerWidth = drawingWidth = replay->Width();
  viewerHeight = drawingHeight = replay->Height();
}

void VtGlfwGame::KeyEvent(int event, int data) {
  if (!watched) {
    VtGame::KeyEvent(event, data);
    return;
  }
  if (event != c_VtGameEvent::KeyDown) return;
  if (data == vt_keys::Escape || data == vt_keys::F4 || data == vt_keys::Close) viewerLeft = true;
  if (data == vt_keys::F11) viewerFlip = true;
}

void VtGlfwGame::MouseEvent(int event, int data, float x, float y) {
  if (!watched) VtGame::MouseEvent(event, data, x, y);
}

void VtGlfwGame::TouchEvent(int event, int data, float x, float y) {
  if (!watched) VtGame::TouchEvent(event, data, x, y);
}

void VtGlfwGame::MotionEvent(int event, int data, float x, float y, float z) {
  if (!watched) VtGame::MotionEvent(event, data, x, y, z);
}

bool VtGlfwGame::WatchingOver() {
  if (!watched) return false;
  if (viewerFlip) {
    viewerFlip = false;
    FlipViewerFullScreen();
  }
  return viewerLeft || watched->Ended();
}

void VtGlfwGame::FlipViewerFullScreen() {
  viewerFullScreen = !viewerFullScreen;
  // Back in a window: one the run's present size fits in.
  if (!viewerFullScreen) {
    viewerWidth = std::max(viewerWidth, drawingWidth);
    viewerHeight = std::max(viewerHeight, drawingHeight);
  }
  OpenViewerWindow();
}

void VtGlfwGame::OpenViewerWindow() {
  if (viewerFullScreen) {
    ReplaceWindow(vt_window_FullScreen(windows->DesktopMode()));
  } else {
    KeepOnDesktop(*windows, viewerWidth, viewerHeight);
    ReplaceWindow(vt_window_Normal(viewerWidth, viewerHeight));
  }
}

void VtGlfwGame::SizeViewerWindow(int width, int height) {
  if (!watched) return;
  if (width <= 0) width = viewerWidth;
  if (height <= 0) height = viewerHeight;
  KeepOnDesktop(*windows, width, height);
  if (width == viewerWidth && height == viewerHeight) return;
  viewerWidth = width;
  viewerHeight = height;
  if (!viewerFullScreen) OpenViewerWindow();
}

bool VtGlfwGame::DrawingSize(int& width, int& height) const {
  if (!watched) return false;
  if (!viewerFullScreen && drawingWidth == viewerWidth && drawingHeight == viewerHeight) return false;
  width = drawingWidth;
  height = drawingHeight;
  return true;
}
