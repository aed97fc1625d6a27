// The game's side of the page's storage (web_store.js): what another tab
// stored is taken into this tab's lists, and the storage is told how many
// of this tab's games it holds; and the game's word on a replay file, for
// the page to keep or refuse a dropped one.
#include <emscripten.h>

#include <array>
#include <string>

#include "game/core/my_app.h"
#include "game/frontend/replay_files.h"
#include "host/app.h"

namespace {

using GameCounts = std::array<int, c_MyApp::ScoreModes>;

// This tab's games per mode the storage holds, and those of the write under way.
GameCounts storedGames{};
GameCounts storingGames{};

c_MyApp* App() { return static_cast<c_MyApp*>(vt_app__app); }

}  // namespace

// The storage holds `stored`, written by another tab since it held `base`.
// `changed`: this tab saved since then. Saves this tab's lists on top when
// it has anything the storage lacks; 1 when it saved.
extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_TakeInStored(const char* base, const char* stored, int changed) {
  c_MyApp* app = App();
  if (!app) return 0;
  GameCounts unstored{};
  for (int mode = 0; mode < c_MyApp::ScoreModes; ++mode) unstored[mode] = app->gamesEntered[mode] - storedGames[mode];
  if (!app->p_TakeInStored(String(base), unstored, String(stored)) && changed == 0) return 0;
  app->p_Save();
  return 1;
}

// A write to the storage starts with the files as they are now: the games
// their state text holds.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkel_web_Storing() {
  const c_MyApp* app = App();
  if (!app) return;
  for (int mode = 0; mode < c_MyApp::ScoreModes; ++mode) {
    storingGames[mode] = app->gamesEntered[mode] - app->unsavedGames[mode];
  }
}

// That write is in the storage.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkel_web_Stored() { storedGames = storingGames; }

// The final score of the replay in a file; -1 when it holds none.
extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_ReplayScore(const char* path) {
  const VtReplayDecoded decoded = vt_replay_ReadFile(path);
  return decoded.replay ? static_cast<int>(decoded.replay->header.finalScore) : -1;
}

// The most a replay file may hold: a dropped file larger is refused unread.
extern "C" EMSCRIPTEN_KEEPALIVE int brakkel_web_MaxReplayBytes() { return static_cast<int>(vt_replay::MaxFileBytes); }

// Why the file cannot be watched (the reason names the file), or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char* brakkel_web_ReplayRefusal(const char* path) {
  static std::string reason;
  reason = vt_replay_ReadFile(path).reason;
  return reason.c_str();
}
