// The event operations of the platform-independent host. Each one tests its
// guard, changes its flag before calling the delegate (so the delegate already
// sees the new state), and turns an error object thrown by the game into the
// program's end.
#include "base/errors.h"
#include "host/vt_game.h"

namespace {

// Calls the delegate and ends the program through Die when the game throws.
// Without a delegate nothing is called, as with the do-nothing base delegate.
template <class Call>
void Deliver(VtGame& host, Call call) {
  if (!host.Delegate()) return;
  try {
    call();
  } catch (ThrowableObject* error) {
    host.Die(error);
  }
}

}  // namespace

void VtGame::Die(ThrowableObject* error) {
  vtPrint("Vantel Runtime Error : Uncaught Vantel Exception");
  vtExitProcess(-1);
}

void VtGame::StartGame() {
  if (started) return;
  started = true;
  Deliver(*this, [&] { delegate->StartGame(); });
}

void VtGame::SuspendGame() {
  if (!started || suspended) return;
  suspended = true;
  Deliver(*this, [&] { delegate->SuspendGame(); });
}

void VtGame::ResumeGame() {
  if (!started || !suspended) return;
  suspended = false;
  Deliver(*this, [&] { delegate->ResumeGame(); });
}

void VtGame::UpdateGame() {
  if (!started || suspended) return;
  Deliver(*this, [&] { delegate->UpdateGame(); });
}

void VtGame::RenderGame() {
  if (!started) return;
  Deliver(*this, [&] { delegate->RenderGame(); });
}

void VtGame::KeyEvent(int event, int data) {
  if (!started) return;
  Deliver(*this, [&] { delegate->KeyEvent(event, data); });
}

void VtGame::MouseEvent(int event, int data, float x, float y) {
  if (!started) return;
  Deliver(*this, [&] { delegate->MouseEvent(event, data, x, y); });
}

void VtGame::TouchEvent(int event, int data, float x, float y) {
  if (!started) return;
  Deliver(*this, [&] { delegate->TouchEvent(event, data, x, y); });
}

void VtGame::MotionEvent(int event, int data, float x, float y, float z) {
  if (!started) return;
  Deliver(*this, [&] { delegate->MotionEvent(event, data, x, y, z); });
}

void VtGame::DiscardGraphics() {
  if (!started) return;
  Deliver(*this, [&] { delegate->DiscardGraphics(); });
}
