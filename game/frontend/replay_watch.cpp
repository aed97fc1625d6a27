#include "game/frontend/replay_watch.h"

#include "game/core/my_app.h"
#include "game/frontend/replay_files.h"
#include "host/app.h"

namespace {

c_MyApp& App() { return *static_cast<c_MyApp*>(vt_app__app); }

}  // namespace

std::string c_ReplayWatch::Open(const std::string& path) {
  VtReplayDecoded decoded = vt_replay_ReadFile(path);
  if (!decoded.replay) return decoded.reason;  // it names the file
  const VtReplayHeader& header = decoded.replay->header;
  if (header.deviceWidth > MaxWindowSide || header.deviceHeight > MaxWindowSide) {  // the reader refuses sizes below 1
    return path + ": the recorded window size " + std::to_string(header.deviceWidth) + "x" +
           std::to_string(header.deviceHeight) + " is not one a window can have";
  }
  replay = std::move(*decoded.replay);
  return "";
}

void c_ReplayWatch::Start() { App().p_StartReplay(replay); }

bool c_ReplayWatch::Ended() { return App().p_ReplayEnded(); }
