// Recording every game and watching a recorded one (see my_app.h).

#include "game/frontend/replay_session.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "game/core/globals.h"
#include "game/core/my_app.h"
#include "game/core/start_state.h"
#include "game/frontend/replay_files.h"
#include "graphics/graphics_context.h"
#include "host/app.h"
#include "host/command_line.h"
#include "base/random.h"
#include "host/vt_game.h"
#include "input/input_device.h"

namespace {

// The start state: each index of the header's arrays and the field it
// holds. The member tables name every field of VtStartState once (checked
// below, so that a field added there without a place here fails to build);
// the global table holds the switches and the random generator.
template <class Index, class Field>
struct StartField {
  Index index;
  Field field;
};
using MemberInt = StartField<VtReplayStartInt, int VtStartState::*>;
using GlobalInt = StartField<VtReplayStartInt, int*>;
using MemberFloat = StartField<VtReplayStartFloat, float VtStartState::*>;

constexpr MemberInt MemberInts[] = {
    {VtReplayStartInt::KeyLatch, &VtStartState::keyLatch},
    {VtReplayStartInt::TouchLatch, &VtStartState::touchLatch},
    {VtReplayStartInt::OldMouseDown, &VtStartState::oldMouseDown},
    {VtReplayStartInt::MouseX, &VtStartState::mouseX},
    {VtReplayStartInt::MouseY, &VtStartState::mouseY},
    {VtReplayStartInt::PointerDown, &VtStartState::pointerDown},
    {VtReplayStartInt::DragX, &VtStartState::dragX},
    {VtReplayStartInt::DragY, &VtStartState::dragY},
    {VtReplayStartInt::PadX, &VtStartState::padX},
    {VtReplayStartInt::PadY, &VtStartState::padY},
    {VtReplayStartInt::PinchActive, &VtStartState::pinchActive},
    {VtReplayStartInt::PinchLast, &VtStartState::pinchLast},
    {VtReplayStartInt::HudHidden, &VtStartState::hudHidden},
    {VtReplayStartInt::FullScreen, &VtStartState::fullScreen},
    {VtReplayStartInt::LastChar, &VtStartState::lastChar},
    {VtReplayStartInt::OptionsOpen, &VtStartState::optionsOpen},
    {VtReplayStartInt::OptionsAnimation, &VtStartState::optionsAnim},
    {VtReplayStartInt::OptionCursor, &VtStartState::optionCursor},
    {VtReplayStartInt::OptionKeyLatch, &VtStartState::optionKeyLatch},
    {VtReplayStartInt::OptionTouchLatch, &VtStartState::optionTouchLatch},
    {VtReplayStartInt::CreditsOpen, &VtStartState::creditsOpen},
    {VtReplayStartInt::CreditsAnimation, &VtStartState::creditsAnim},
    {VtReplayStartInt::BadgesOpen, &VtStartState::badgesOpen},
    {VtReplayStartInt::PauseOpen, &VtStartState::pauseOpen},
    {VtReplayStartInt::PauseY, &VtStartState::pauseY},
    {VtReplayStartInt::PauseCursor, &VtStartState::pauseCursor},
    {VtReplayStartInt::ShownScore, &VtStartState::shownScore},
};

constexpr GlobalInt GlobalInts[] = {
    {VtReplayStartInt::DebugMode, &vt_Brakkel_DebugMode},
    {VtReplayStartInt::ICadeControls, &vt_Brakkel_iCadeControls},
    {VtReplayStartInt::OnScreenControls, &vt_Brakkel_OnScreenControls},
    {VtReplayStartInt::AccelerometerControls, &vt_Brakkel_AccelerometerControls},
    {VtReplayStartInt::RandomSeed, &vt_random_Seed},
};

constexpr MemberFloat MemberFloats[] = {
    {VtReplayStartFloat::PanelWidth, &VtStartState::panelWidth},
    {VtReplayStartFloat::Steer, &VtStartState::steer},
    {VtReplayStartFloat::SteerY, &VtStartState::steerY},
    {VtReplayStartFloat::RampX, &VtStartState::rampX},
    {VtReplayStartFloat::RampY, &VtStartState::rampY},
    {VtReplayStartFloat::PadScale, &VtStartState::padScale},
    {VtReplayStartFloat::AccelZeroX, &VtStartState::accelZeroX},
    {VtReplayStartFloat::AccelZeroY, &VtStartState::accelZeroY},
    {VtReplayStartFloat::TiltX, &VtStartState::tiltX},
    {VtReplayStartFloat::TiltY, &VtStartState::tiltY},
    {VtReplayStartFloat::TiltSmoothX, &VtStartState::tiltSmoothX},
    {VtReplayStartFloat::TiltSmoothY, &VtStartState::tiltSmoothY},
    {VtReplayStartFloat::GemPhase, &VtStartState::gemPhase},
    {VtReplayStartFloat::ScaleX, &VtStartState::scaleX},
    {VtReplayStartFloat::ScaleY, &VtStartState::scaleY},
};

// The two arrays of VtStartState, virtualKeys and settings, are kept whole
// from their own indices.
constexpr size_t StartArrays = 2;

// Whether each entry of a table names a field no other entry names.
template <class Entry, size_t N>
constexpr bool FieldsDistinct(const Entry (&table)[N]) {
  for (size_t i = 0; i < N; ++i) {
    for (size_t j = i + 1; j < N; ++j) {
      if (table[i].field == table[j].field) return false;
    }
  }
  return true;
}

static_assert(std::is_aggregate_v<VtStartState>);
static_assert(std::size(MemberInts) + std::size(MemberFloats) + StartArrays == vt_start::MemberCount<VtStartState>(),
              "every field of VtStartState has its place in the replay's start state");
static_assert(FieldsDistinct(MemberInts) && FieldsDistinct(MemberFloats), "no field of VtStartState is kept twice");
static_assert(std::size(MemberInts) + std::size(GlobalInts) + vt_actions::VirtualKeyCount +
                      vt_replay::StartSettingCount ==
                  vt_replay::StartIntCount,
              "every start integer has its field");
static_assert(std::size(MemberFloats) == vt_replay::StartFloatCount, "every start float has its field");
static_assert(vt_replay::StartSettingCount == c_MyApp::SettingCount);
static_assert(vt_replay::BoxAnimationSteps == c_MyApp::BoxAnimationSteps);

// The viewer's window changes size at most once in this many updates, to
// the largest size the run draws at until the next change; the run draws
// at each recorded size in its middle. Making a window costs far more than
// an update, so a recorded flood of sizes is shown without making a window
// for each.
constexpr uint32_t ViewerWindowUpdates = 60;

void SaveStart(const c_MyApp& app, VtReplayHeader& header) {
  for (const MemberInt& m : MemberInts) header.StartInt(m.index) = app.*m.field;
  for (const GlobalInt& g : GlobalInts) header.StartInt(g.index) = *g.field;
  for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) {
    header.StartInt(VtReplayStartInt::VirtualKeys, i) = app.virtualKeys[i];
  }
  for (int i = 0; i < c_MyApp::SettingCount; ++i) header.StartInt(VtReplayStartInt::Settings, i) = app.settings[i];
  for (const MemberFloat& m : MemberFloats) header.StartFloat(m.index) = app.*m.field;
}

void RestoreStart(c_MyApp& app, const VtReplayHeader& header) {
  for (const MemberInt& m : MemberInts) app.*m.field = header.StartInt(m.index);
  for (const GlobalInt& g : GlobalInts) *g.field = header.StartInt(g.index);
  for (int i = 0; i < vt_actions::VirtualKeyCount; ++i) {
    app.virtualKeys[i] = header.StartInt(VtReplayStartInt::VirtualKeys, i);
  }
  for (int i = 0; i < c_MyApp::SettingCount; ++i) app.settings[i] = header.StartInt(VtReplayStartInt::Settings, i);
  for (const MemberFloat& m : MemberFloats) app.*m.field = header.StartFloat(m.index);
  vt_Brakkel_jscrw = header.virtualWidth;
  vt_Brakkel_jscrh = header.virtualHeight;
}

// "brakkel 1.0.0\n" without the name and the line end.
std::string GameVersion() {
  std::string text = vt_cli_Version();
  const size_t space = text.find(' ');
  if (space != std::string::npos) text.erase(0, space + 1);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

VtReplayHeader StartHeader(const c_MyApp& app) {
  VtReplayHeader header;
  header.gameVersion = GameVersion();
  header.mode = app.gameMode;
  header.clock = vt_app_Millisecs();
  header.levelVariant = c_MyApp::m_LevelVariant(app.gameMode, header.clock);
  header.deviceWidth = app.lastDeviceWidth;
  header.deviceHeight = app.lastDeviceHeight;
  header.virtualWidth = vt_Brakkel_jscrw;
  header.virtualHeight = vt_Brakkel_jscrh;
  SaveStart(app, header);
  return header;
}

// The run draws at the recorded size, as the player's window had it when
// the render before that update ran (a watching host changes only the size
// the run draws at, see FitViewerWindow for the window).
void ResizeWindow(int width, int height) {
  VtLoopGame* host = VtLoopGame::_loopGame;
  if (!host || !host->Windows()) return;
  // Played without a viewer, the run's window is the window itself.
  if (!host->Watching() && vt_graphics_DeviceWidth() == width && vt_graphics_DeviceHeight() == height) return;
  const VtDisplayMode desktop = host->Windows()->DesktopMode();
  host->SetWindow(width, height, desktop.redBits, desktop.greenBits, desktop.blueBits, 0, 0, 0, false);
}

// Every ViewerWindowUpdates updates from update `next` on: the viewer's
// window takes the largest size the run draws at until the next time.
void FitViewerWindow(c_ReplaySession& session, uint32_t next) {
  VtLoopGame* host = VtLoopGame::_loopGame;
  if (!host || !host->Watching() || next % ViewerWindowUpdates != 0) return;
  int width = session.windowWidth, height = session.windowHeight;
  for (uint32_t update = next; update <= next + ViewerWindowUpdates; ++update) {
    for (const VtReplayEvent& event : session.player->EventsBefore(update)) {
      if (event.kind != VtReplayEventKind::Resize) continue;
      width = std::max(width, event.a);
      height = std::max(height, event.b);
    }
  }
  host->SizeViewerWindow(width, height);
}

// A size the render before update `next` saw must be the window's by the
// render after the update before it.
void ResizeForNextUpdate(c_ReplaySession& session, uint32_t next) {
  bool resized = false;
  for (const VtReplayEvent& event : session.player->EventsBefore(next)) {
    if (event.kind != VtReplayEventKind::Resize) continue;
    session.windowWidth = event.a;
    session.windowHeight = event.b;
    resized = true;
  }
  if (resized) ResizeWindow(session.windowWidth, session.windowHeight);
}

// A full-screen switch of the recorded input (F11 or the option box's
// display line) lets go of the keys it let go of, recorded with the next
// update; the window keeps the recorded size, which changes only when the
// recording's render saw it change. (The viewer's own F11 never reaches the
// game: the host's viewer takes it.)
void FollowRecordedSwitch(c_ReplaySession& session) {
  c_ReplayPlayer& player = *session.player;
  for (const VtReplayEvent& event : player.EventsBefore(player.Next())) {
    if (event.kind == VtReplayEventKind::ReleaseKey) vt_input_device->keyDown[event.a] = false;
  }
  ResizeWindow(session.windowWidth, session.windowHeight);
  ResizeForNextUpdate(session, player.Next());
}

// Whether the update about to run hands the game back to the menu (or the
// game is there already): where a recording ends.
bool BackAtMenu(const c_MyApp& app) {
  return app.loaderStep == 0 && (app.screen == c_MyApp::ScreenBackToMenu || app.screen == c_MyApp::ScreenMenu);
}

void RecordUpdate(c_MyApp& app, c_ReplaySession& session) {
  c_ReplayRecorder& recorder = session.recorder;
  if (app.loaderStep == 0 && app.screen == c_MyApp::ScreenNewGame) {
    recorder.Begin(StartHeader(app));
    session.recordedWidth = app.lastDeviceWidth;
    session.recordedHeight = app.lastDeviceHeight;
  }
  if (!recorder.Recording()) return;
  if (recorder.Full()) {
    recorder.Cancel();  // longer than a replay may be: this game leaves none
    return;
  }
  if (BackAtMenu(app)) {
    const int mode = app.gameMode;
    const bool best = mode >= 1 && mode <= 3 && app.score > app.scores[(mode - 1) * c_MyApp::ScoresPerList];
    const std::string bytes = recorder.Finish(app.score, app.level);
    vt_replay_WriteGame(bytes, mode, best);  // names on standard error what it could not write
    return;
  }
  if (app.lastDeviceWidth != session.recordedWidth || app.lastDeviceHeight != session.recordedHeight) {
    session.recordedWidth = app.lastDeviceWidth;
    session.recordedHeight = app.lastDeviceHeight;
    recorder.Event(VtReplayEventKind::Resize, session.recordedWidth, session.recordedHeight);
  }
  recorder.Update(*vt_input_device);
}

void ApplyEvent(c_MyApp& app, c_ReplaySession& session, const VtReplayEvent& event) {
  switch (event.kind) {
    case VtReplayEventKind::Suspend:
    case VtReplayEventKind::Resume: {
      // The recorded game ran no update while it was suspended, so the run
      // goes on at the rate it was played at, resumed or not.
      const int rate = vt_app__updateRate;
      session.applyingEvent = true;
      if (event.kind == VtReplayEventKind::Suspend) {
        app.p_OnSuspend();
      } else {
        app.p_OnResume();
      }
      session.applyingEvent = false;
      vt_app_SetUpdateRate(rate);
      break;
    }
    case VtReplayEventKind::FullScreen:
      app.fullScreen = event.a;  // the window's size follows from the resize events
      break;
    case VtReplayEventKind::Resize:
    case VtReplayEventKind::ReleaseKey:
      break;  // applied during the update before, see PlayUpdate and p_ReplayEvent
  }
}

void PlayUpdate(c_MyApp& app, c_ReplaySession& session) {
  c_InputDevice& device = *vt_input_device;
  if (session.startPending) {
    if (app.loaderStep != 0) {
      vt_replay_Restore(VtReplayInput{}, device);
      return;
    }
    RestoreStart(app, session.watched->header);
    session.windowWidth = session.watched->header.deviceWidth;
    session.windowHeight = session.watched->header.deviceHeight;
    app.gameMode = session.watched->header.mode;
    app.screen = c_MyApp::ScreenNewGame;
    session.startPending = false;
    session.started = true;
  }
  c_ReplayPlayer& player = *session.player;
  if (app.p_ReplayEnded()) {
    vt_replay_Restore(VtReplayInput{}, device);
    return;
  }
  const uint32_t update = player.Next();
  for (const VtReplayEvent& event : player.EventsBefore(update)) ApplyEvent(app, session, event);
  FitViewerWindow(session, update);
  ResizeForNextUpdate(session, update + 1);
  player.Apply(device);
}

}  // namespace

c_ReplayHooks* vt_replay_NewSession() { return new c_ReplaySession; }

void c_ReplaySession::Start(const VtReplay& recorded) {
  recorder.Cancel();
  watched = &recorded;
  player.emplace(recorded);
  startPending = true;
  started = false;
}

bool c_ReplaySession::Ended(const c_MyApp& app) const {
  if (!watched) return false;
  if (!started) return false;
  return player->Done() || BackAtMenu(app);
}

std::string c_ReplaySession::FinishRecording(int score, int level) {
  if (!recorder.Recording()) return std::string();
  return recorder.Finish(score, level);
}

void c_ReplaySession::Update(c_MyApp& app) {
  if (watched) {
    PlayUpdate(app, *this);
  } else {
    RecordUpdate(app, *this);
  }
}

bool c_ReplaySession::Event(VtReplayEventKind kind, int a) {
  c_ReplaySession& session = *this;
  if (session.watched) {
    if (kind == VtReplayEventKind::FullScreen && session.started) FollowRecordedSwitch(session);
    return session.applyingEvent;
  }
  session.recorder.Event(kind, a);
  // The new window lets go of the keys held on the keyboard, in the middle
  // of this update.
  if (kind == VtReplayEventKind::FullScreen && session.recorder.Recording()) {
    const VtReplayInput& held = session.recorder.LastInput();
    for (int code = 0; code < vt_replay::KeyCount; ++code) {
      if (held.Held(code) && !vt_input_device->keyDown[code]) {
        session.recorder.Event(VtReplayEventKind::ReleaseKey, code);
      }
    }
  }
  return true;
}

int c_ReplaySession::GameClock(int gameMode) {
  if (watched) return watched->header.clock;
  const int clock = vt_app_Millisecs();
  VtReplayHeader& header = recorder.Header();
  header.clock = clock;
  header.levelVariant = c_MyApp::m_LevelVariant(gameMode, clock);
  return clock;
}
