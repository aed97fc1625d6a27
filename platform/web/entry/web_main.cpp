// The game in a browser page. The page's files: the game's data/ preloaded
// at /data, the saved state and the replays in the browser's own storage
// mounted at /brakkel (web_store.js), read in before the game starts and
// written back after every save. The main loop runs one frame per browser frame.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>

#include "game/core/globals.h"
#include "game/core/my_app.h"
#include "game/frontend/replay_watch.h"
#include "host/app.h"
#include "host/command_line.h"
#include "base/errors.h"
#include "base/game_folders.h"
#include "base/state_file.h"
#include "host/vt_game.h"
#include "platform/web/web_joystick_source.h"
#include "platform/web/web_url_opener.h"
#include "platform/web/web_window_system.h"

namespace {

// Where the page keeps the game's files.
constexpr const char* DataFolder = "/data/";
constexpr const char* StateFile = "/brakkel/.vantelstate";
// Emscripten starts with umask 0777, which would give every saved file mode 0.
constexpr mode_t FileCreationMask = 022;

VtWebWindowSystem windows;
VtVantelGame* game = nullptr;
VtCommandLine options;

// A save marks the browser's storage out of date; each frame the page's
// storage (web_store.js) writes it back, one write at a time: a save during
// a write is written by a later one. Module.brakkelStoreDirty and
// brakkelSyncing tell the page (and the tests) whether everything saved is
// stored.
void MarkStoreDirty() { EM_ASM({ Module.brakkelStoreDirty = true; }); }

void WriteBackStore() { EM_ASM({ Module.brakkelStore.step(); }); }

// The page hears that the run is over, with the final score and level of
// the game played or watched.
void TellEnd() {
  const c_MyApp& app = *static_cast<c_MyApp*>(vt_app__app);
  EM_ASM({ if (Module.brakkelQuit) Module.brakkelQuit($0, $1); }, app.score, app.level);
}

// A game suspended while the page is hidden or without the keyboard waits
// for events on the desktop, drawing once for each; here it looks again
// every this many browser frames, and at once when the page has the
// keyboard again, instead of drawing the same picture at the screen's rate.
constexpr int SuspendedFrameInterval = 15;

// One browser frame: at most one batch of updates and one render, so that
// a machine too slow for the game's rate plays slower instead of holding
// the page.
void Frame() {
  static int framesToWait = 0;
  // Asked of the page only while the loop waits: a game in play never asks.
  const auto inFront = [] { return windows.Focused() && !windows.Iconified(); };
  if (framesToWait > 0 && !inFront()) {
    --framesToWait;
    WriteBackStore();
    return;
  }
  const VtLoopNext next = game->RunFrame();
  framesToWait = next.kind == VtLoopNext::Kind::WaitEvents && !inFront() ? SuspendedFrameInterval - 1 : 0;
  WriteBackStore();
  if (next.kind == VtLoopNext::Kind::Quit) {
    emscripten_cancel_main_loop();
    TellEnd();
  }
}

// The run's first frame: the first window and the game's start, drawn in
// the browser's frame so that the browser shows it before the loop's first
// pass, which comes in the next frame. A canvas that gives no WebGL context
// ends the run there, and the page says so instead of a black canvas.
EM_BOOL FirstFrame(double, void*) {
  game->StartRun();
  if (windows.WindowOpen()) {
    emscripten_set_main_loop(Frame, 0, 0);
  } else {
    EM_ASM({ if (Module.brakkelCannotDraw) Module.brakkelCannotDraw(); });
  }
  return EM_FALSE;  // once
}

// A replay named by the page (a file dropped on it) is watched instead of
// playing; one that cannot be watched is told to the page, which plays.
VtWatchedReplay* OpenReplay() {
  if (options.replayFile.empty()) return nullptr;
  static c_ReplayWatch replay;
  const std::optional<std::string> reason = replay.Open(options.replayFile);
  if (!reason) return &replay;
  std::fprintf(stderr, "brakkel: %s\n", reason->c_str());
  EM_ASM({ if (Module.brakkelUnwatchable) Module.brakkelUnwatchable(UTF8ToString($0)); }, reason->c_str());
  return nullptr;
}

// A page on a touch screen shows the game's on-screen controls.
void UseTouchScreen() {
  if (EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0) vt_Brakkel_OnScreenControls = 1;
}

}  // namespace

// A touch on the canvas (page.js): kind 0 down, 1 moved, 2 up; the finger's
// number; the place in canvas pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkel_web_Touch(int kind, int finger, float x, float y) {
  static constexpr int Events[] = {c_VtGameEvent::TouchDown, c_VtGameEvent::TouchMove, c_VtGameEvent::TouchUp};
  if (!game || kind < 0 || kind > 2) return;
  game->TouchEvent(Events[kind], finger, x, y);
}

// The page gave the canvas a new size (page.js), in pixels: the game draws
// at it from its next frame, its images reloaded when the size needs others.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkel_web_Resize(int width, int height) { windows.Resize(width, height); }

// Called by the page's storage once the saved files are read in.
extern "C" EMSCRIPTEN_KEEPALIVE void brakkel_web_Start() {
  if (const std::optional<std::string> reason = windows.Start()) {
    std::fprintf(stderr, "brakkel: cannot start the window system: %s\n", reason->c_str());
    return;
  }
  static VtWebJoystickSource joysticks;
  static char program[] = "brakkel";
  static char* arguments[] = {program, nullptr};
  game = VtVantelGame::Start(
      {.windows = &windows, .joysticks = &joysticks, .openUrl = vt_web_OpenUrl, .watch = OpenReplay()}, 1,
      arguments);
  if (!game) return;
  UseTouchScreen();
  emscripten_request_animation_frame(FirstFrame, nullptr);
}

int main(int argc, char** argv) {
  options = vt_cli_Parse(argc, argv);
  ::umask(FileCreationMask);
  vt_folders_Use(VtGameFolders{.data = DataFolder, .stateFile = StateFile});
  vt_files_SetReplacedHook(MarkStoreDirty);
  // The saved files read in and the canvas's images fetched (the page), then the game starts.
  EM_ASM({
    var stored = new Promise(function(done) { Module.brakkelStore.open(done); });
    var images = Module.brakkelBeforeStart ? Module.brakkelBeforeStart() : null;
    Promise.all([ stored, images ]).then(function() { Module.ccall('brakkel_web_Start', null, [], []); });
  });
  return 0;
}
