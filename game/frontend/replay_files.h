// Replay files: where the game keeps them, writing them, and reading one
// back with its size bounded.
#pragma once

#include <string>

#include "game/core/replay.h"

// The folder replays are kept in: "replays/" in the folder of the state file
// in use (./replays when playing portably, the user's data folder when
// installed). Ends with a slash.
std::string vt_replay_Folder();

// replays/last-mode<mode>.brkr, or best-mode<mode>.brkr.
std::string vt_replay_FilePath(const char* kind, int mode);

// Writes the bytes to last-mode<mode>.brkr and, when best and the game
// scores more than the one best-mode<mode>.brkr holds (another copy of the
// game may have kept a better one), to best-mode<mode>.brkr: each
// atomically, after making the folder, under the lock of the state file's
// folder. A file that cannot be written keeps its previous content and is
// named on standard error with the reason; false then.
bool vt_replay_WriteGame(const std::string& bytes, int mode, bool best);

// Reads and checks a replay file, at most vt_replay::MaxFileBytes of it; a
// missing, unreadable, non-regular, oversized or damaged file gives the
// one-line reason.
VtReplayDecoded vt_replay_ReadFile(const std::string& path);
