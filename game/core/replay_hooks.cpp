// The game object's replay operations, handed to its replay session.

#include "game/core/replay_hooks.h"

#include "game/core/my_app.h"

void c_MyApp::p_StartReplay(const VtReplay& recorded) { replay->Start(recorded); }

bool c_MyApp::p_Replaying() const { return replay->Watching(); }

bool c_MyApp::p_ReplayEnded() const { return replay->Ended(*this); }

uint32_t c_MyApp::p_ReplayUpdates() const { return replay->Updates(); }

// Hands the session the game's score and level as they stand now, and returns the session's
// result, which is the recording as a string.
std::string c_MyApp::p_FinishRecording() { return replay->FinishRecording(score, level); }

void c_MyApp::p_ReplayUpdate() { replay->Update(*this); }

// Only the first argument is passed: the session's Event takes a single value, unlike the
// recorder's Event, which also takes b.
bool c_MyApp::p_ReplayEvent(VtReplayEventKind kind, int a) { return replay->Event(kind, a); }

// The session gives the clock reading and is told the game mode; a replay's header keeps the
// reading its game took the level variant from.
int c_MyApp::p_GameClock() { return replay->GameClock(gameMode); }
