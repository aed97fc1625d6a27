#include "game/frontend/replay_watch.h"

#include "game/core/my_app.h"
#include "host/app.h"

namespace {

c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }

}  // namespace

std::string c_ReplayWatch::Open(const std::string& path) { return path + ": replays cannot be read yet"; }

int c_ReplayWatch::Width() const { return 640; }

int c_ReplayWatch::Height() const { return 480; }

void c_ReplayWatch::Start() {}

bool c_ReplayWatch::Ended() { return false; }

void c_ReplayWatch::FlipFullScreen() { App().p_FullscreenFlip(); }
