// Checking a recorded game: it is replayed headless, at full speed, and its
// score, level and length are compared with what the file recorded. Both
// `brakkel --verify FILE` and `brakkel-sim verify FILE` answer through
// vt_sim_CheckReplay, so they print the same line and end the same way.
#pragma once

#include <cstdint>
#include <cstdio>

struct VtReplay;

struct VtVerifyResult {
  int score = 0;
  int level = 0;
  uint32_t updates = 0;  // updates replayed
  bool match = false;    // score, level and updates as recorded
};

// Exit statuses of a check.
constexpr int vt_sim_ReplayMatches = 0;
constexpr int vt_sim_ReplayDiffers = 1;
constexpr int vt_sim_ReplayUncheckable = 2;

constexpr const char* vt_sim_ProgramName = "brakkel-sim";

// Plays a replay headless in a window of its recorded size, at full speed.
VtVerifyResult vt_sim_Replay(const VtReplay& replay);

// Reads, replays and reports one replay file with the data folders in use:
// "score=S level=L updates=N match=0|1" on out, or the reason why the file
// cannot be read on err, one line starting with the program's name. Returns
// the exit status.
int vt_sim_Verify(const char* path, FILE* out, FILE* err, const char* program = vt_sim_ProgramName);

// The whole check as a program makes it: silent (OpenAL Soft's null output
// unless the caller chose another), with the data folders the program finds
// (vt_folders_UseFound), then vt_sim_Verify.
int vt_sim_CheckReplay(const char* program, const char* path, FILE* out, FILE* err);
