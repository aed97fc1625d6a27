// The host's share of watching a recorded game: the player's input is kept
// from the game, the viewer's own keys leave or switch full screen without
// changing the size the run draws at, and the run's end ends the main loop.
#include "host/vt_game.h"
#include "input/key_codes.h"

void VtGlfwGame::Watch(VtWatchedReplay* replay) {
  watched = replay;
  if (!replay) return;
  drawingWidth = replay->Width();
  drawingHeight = replay->Height();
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
  OpenViewerWindow();
}

void VtGlfwGame::OpenViewerWindow() {
  if (viewerFullScreen) {
    const VtDisplayMode desktop = windows->DesktopMode();
    ReplaceWindow(desktop.width, desktop.height, desktop.redBits, desktop.greenBits, desktop.blueBits, 0, 0, 0, true);
  } else {
    constexpr int Bits = vt_window_ColourBits;
    ReplaceWindow(drawingWidth, drawingHeight, Bits, Bits, Bits, 0, 0, 0, false);
  }
}

bool VtGlfwGame::DrawingSize(int& width, int& height) const {
  if (!watched || !viewerFullScreen) return false;
  width = drawingWidth;
  height = drawingHeight;
  return true;
}
