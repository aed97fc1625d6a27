// Watching a recorded game in the window (brakkel --replay FILE), as the
// host sees it: the one place that knows how a watched run differs from
// play. The loop, the window and the graphics device ask it four things:
// whether the player's input reaches the game, whether the window's state
// suspends the game, whether every update is rendered, and what size the
// game is drawn at. It also owns the viewer's window: its size, its full
// screen and the viewer's leaving.
#pragma once

#include <functional>

#include "host/watched_replay.h"
#include "host/window_system.h"

class VtReplayViewer {
 public:
  // Replaces the host's window with one as described.
  using OpenWindow = std::function<void(const VtWindowDesc&)>;

  VtReplayViewer(VtWindowSystem* windows, OpenWindow open) : windows(windows), open(std::move(open)) {}

  // Watches the replay (null: plays instead). The window takes the
  // recorded size.
  void Watch(VtWatchedReplay* replay);
  bool Watching() const { return watched != nullptr; }
  // Once the game has started: plays the recorded game in place of the menu.
  void Start();

  // Whether a key event reaches the game. While watching none does: Escape,
  // F4 and the close request leave, F11 switches the viewer's full screen.
  bool PassKey(int event, int data);
  // Whether the mouse, touches, motion and pads reach the game.
  bool PassInput() const { return !watched; }
  // Whether the game suspends when the window is iconified or loses focus:
  // a watched run suspends only where it was recorded to.
  bool SuspendsWithWindow() const { return !watched; }
  // Whether every update is followed by a render, however far behind the
  // loop is: a watched run was recorded that way, and the sizes its renders
  // see decide what its next updates do.
  bool RendersEveryUpdate() const { return watched != nullptr; }
  // The size the game draws at when it is not the window's: the watched
  // run's own size while the viewer shows it full screen or in a window of
  // another size (the graphics device puts it in the middle of the window,
  // one pixel a pixel). False, with the sizes left alone, otherwise.
  bool DrawingSize(int& width, int& height) const;

  // A window the game asks for: true when it is the host's to open. While
  // watching, its size becomes the size the run draws at and the viewer's
  // window stays as it is (SizeWindow follows the run apart).
  bool GameOpensWindow(int width, int height);
  // The first window while watching: full screen when asked, else the
  // recorded size. False when not watching (the host opens its own).
  bool OpenFirstWindow(bool fullScreen);
  // The viewer's F11: the screen shows the watched run, which goes on
  // drawing at the size its own windows have (the recorded sizes), or the
  // window of that size again.
  void FlipFullScreen();
  // While watching: the size of the viewer's window when it is not full
  // screen, at most the desktop's; the run draws at its own sizes in its
  // middle. An empty side keeps the window's. The window is made anew only
  // when its size changes.
  void SizeWindow(int width, int height);
  // Carries out the viewer's F11 outside the window's event callbacks; true
  // when the viewer or the recorded run has ended watching.
  bool Over();

 private:
  // The full screen when the viewer has it, else the window at the
  // viewer's size.
  void OpenViewerWindow();

  VtWindowSystem* windows;
  OpenWindow open;
  VtWatchedReplay* watched = nullptr;
  bool left = false;
  bool flipAsked = false;
  bool fullScreen = false;
  // The size of the last window the watched run asked for: the size it draws at.
  int drawingWidth = 0, drawingHeight = 0;
  // The size of the viewer's window when it is not full screen.
  int viewerWidth = 0, viewerHeight = 0;
};
