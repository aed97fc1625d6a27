// The state a game starts from besides its mode and tower: what the menu
// leaves behind that play updates read. c_MyApp holds it as its base, so
// the fields keep their names there; a replay records it whole.
//
// The rule: a field of the game object that play reads, and that the set-up
// of a new game does not set, belongs here. Adding one here without giving
// it a place in the replay's start state fails to build (the check beside
// the recorder's field tables in game/frontend/replay_session.cpp); and
// ReplayGames.AGameWithAHistoryReplaysInAFreshGameAndBack shows that what a
// finished game and the menu leave in the fields outside does not change a
// replay.
#pragma once

#include <cstddef>
#include <utility>

#include "game/core/actions.h"
#include "game/core/settings.h"
#include "base/vantel_types.h"

struct VtStartState {
  // Latches, the pointer and the keys.
  int keyLatch = 0;
  int touchLatch = 0;
  int oldMouseDown = 0;
  int mouseX = 0;
  int mouseY = 0;
  int pointerDown = 0;
  int lastChar = 0;
  // Per control action: 0 released, 1 held by an on-screen control this
  // update, 2 held by an iCade key.
  Array<int> virtualKeys = Array<int>(vt_actions::VirtualKeyCount);

  // The on-screen pad and the steering.
  int dragX = 0;
  int dragY = 0;
  int padX = 0;
  int padY = 0;
  float padScale = 0;
  int pinchActive = 0;
  int pinchLast = 0;
  float steer = 0;
  float steerY = 0;
  float rampX = 0;
  float rampY = 0;
  float accelZeroX = 0;
  float accelZeroY = 0;
  float tiltX = 0;
  float tiltY = 0;
  float tiltSmoothX = 0;
  float tiltSmoothY = 0;

  // The screen, the boxes and the score display.
  int hudHidden = 0;
  int fullScreen = 0;
  float scaleX = 0;
  float scaleY = 0;
  float panelWidth = 0;
  float gemPhase = 0;
  int shownScore = 0;
  int optionsOpen = 0;
  int optionsAnim = 0;
  int optionCursor = 0;
  int optionKeyLatch = 0;
  int optionTouchLatch = 0;
  int creditsOpen = 0;
  int creditsAnim = 0;
  int badgesOpen = 0;
  int pauseOpen = 0;
  int pauseY = 0;
  int pauseCursor = 0;

  // The saved settings (indices and sound modes in game/core/settings.h).
  Array<int> settings = Array<int>(vt_settings::Count);
};

namespace vt_start {

// Stands in for any member's value when the members of an aggregate are
// counted; only ever named in unevaluated braces.
struct AnyValue {
  template <class T>
  operator T() const;
};

template <class T, size_t... I>
constexpr bool BraceInitialisable(std::index_sequence<I...>) {
  return requires { T{(static_cast<void>(I), AnyValue{})...}; };
}

// The number of members of an aggregate whose members are neither arrays
// nor aggregates themselves: the most values its braces take.
template <class T, size_t N = 0>
constexpr size_t MemberCount() {
  if constexpr (BraceInitialisable<T>(std::make_index_sequence<N + 1>{})) {
    return MemberCount<T, N + 1>();
  } else {
    return N;
  }
}

}  // namespace vt_start
