// A small program for the host's process-level tests: each case ends the
// process in one of the host's ways, so the test can check what it prints on
// its standard streams and its exit status.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "host/app.h"
#include "base/errors.h"
#include "host/vt_game.h"
#include "input/key_codes.h"
#include "platform/glfw/glfw_window_system.h"
#include "platform/linux/display_reason.h"
#include "tests/host/recording_delegate.h"
#include "tests/host/scripted_windows.h"

namespace {

class Thrown : public ThrowableObject {};

// Runs the real main loop with a scripted window; the delegate throws from
// the named handler and prints the handlers that ran.
int ThrowFrom(const std::string& handler) {
  EventLog log;
  ScriptedWindows windows(log);
  windows.CloseAt(1.0);
  VtLoopGame host(&windows);
  RecordingDelegate game(log, [&] { return windows.now; });
  auto thrower = [&](const char* name) {
    return [&, name] {
      vtPrint(name);
      if (handler == name) throw new Thrown;
    };
  };
  game.onStart = [&] {
    host.SetUpdateRate(60);
    if (handler == "start") throw new Thrown;
  };
  game.onUpdate = thrower("update");
  game.onRender = thrower("render");
  host.SetDelegate(&game);
  host.Run();
  return 0;
}

int Fault(int signal) {
  vtInstallFaultHandlers();
  std::raise(signal);
  return 0;
}

int SecondApp() {
  VtLoopGame host(nullptr);
  VtGame::_game = &host;
  vtInit();
  (new c_App)->m_new();
  vtPrint("first created");
  (new c_App)->m_new();
  return 0;
}

// The framework's delegate and the base application end the program on the
// close key's press (not its release) and on the back key.
int PressKey(int key) {
  VtLoopGame host(nullptr);
  VtGame::_game = &host;
  vtInit();
  (new c_App)->m_new();
  host.StartGame();
  host.KeyEvent(c_VtGameEvent::KeyUp, key);
  vtPrint("release ignored");
  host.KeyEvent(c_VtGameEvent::KeyDown, key);
  vtPrint("still running");
  return 0;
}

// Prints to a standard output nobody reads, then ends normally.
int PrintIntoClosedPipe() {
  vtIgnoreBrokenPipe();
  for (int i = 0; i < 1000; ++i) vtPrint("lost line");
  return vt_app_EndApp();
}

// The probe has no game to watch a replay with.
class NoReplays : public VtWatchedReplay {
 public:
  std::optional<std::string> Open(const std::string& path) override { return "this program watches no replays"; }
  int Width() const override { return 0; }
  int Height() const override { return 0; }
  void Start() override {}
  bool Ended() override { return true; }
};

}  // namespace

// The game module's part of start-up, for the cases that run it.
void vtInitGame() {}
int vtMain() { return 0; }

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "";
  const std::map<std::string, int (*)()> cases = {
      {"throw-in-start", [] { return ThrowFrom("start"); }},
      {"throw-in-update", [] { return ThrowFrom("update"); }},
      {"runtime-error", []() -> int { vtError(String(u"Bad \u20ac")); }},
      {"print", [] { return vtPrint(String(u"a\u20ac")); }},
      {"end-app", [] { return vt_app_EndApp(); }},
      {"second-app", SecondApp},
      {"segv", [] { return Fault(SIGSEGV); }},
      {"ill", [] { return Fault(SIGILL); }},
      {"fpe", [] { return Fault(SIGFPE); }},
      {"closed-stdout", PrintIntoClosedPipe},
      {"close-key", [] { return PressKey(vt_keys::Close); }},
      {"back-key", [] { return PressKey(vt_keys::Back); }},
  };
  NoReplays noReplays;
  if (which == "main") {  // the case name is no option of the game
    static VtGlfwWindowSystem windows;
    const VtPlatformDesc desktop{.windows = &windows, .explainNoWindows = vt_linux_NoWindowsReason};
    return VtVantelGame::Main(1, argv, desktop, noReplays, [](const char*) { return 0; });
  }
  const auto found = cases.find(which);
  if (found == cases.end()) {
    std::fprintf(stderr, "unknown case %s\n", which.c_str());
    return 2;
  }
  return found->second();
}
