#include "game/frontend/replay_watch.h"

#include "game/core/my_app.h"
#include "game/frontend/replay_files.h"
#include "host/app.h"

namespace {

c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }

}  // namespace

std::optional<std::string> c_ReplayWatch::Open(const std::string& path) {
  VtReplayDecoded decoded = vt_replay_ReadFile(path);
  // The reader refuses every size a window cannot have; the reason names the file.
  if (!decoded.replay) return decoded.reason;
  replay = std::move(*decoded.replay);
  return std::nullopt;
}

void c_ReplayWatch::Start() { App().p_StartReplay(replay); }

bool c_ReplayWatch::Ended() { return App().p_ReplayEnded(); }
