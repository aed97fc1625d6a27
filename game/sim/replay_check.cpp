// Checking a recorded game (see replay_check.h).

#include "game/sim/replay_check.h"

#include <cstdlib>

#include "game/core/my_app.h"
#include "game/core/replay.h"
#include "game/frontend/replay_files.h"
#include "game/sim/headless_game.h"
#include "base/game_folders.h"
#include "base/system.h"

VtVerifyResult vt_sim_Replay(const VtReplay& replay) {
  const VtReplayHeader& header = replay.header;
  c_HeadlessGame game(header.deviceWidth, header.deviceHeight);
  game.FinishLoading();
  c_MyApp& app = game.App();
  app.p_StartReplay(replay);
  // The run ends by itself; the bound only stops a run that never starts.
  for (uint64_t i = 0; i <= uint64_t{header.updates} + 1 && !app.p_ReplayEnded(); ++i) {
    game.Update();
    game.Render();
  }
  VtVerifyResult result;
  result.score = app.score;
  result.level = app.level;
  result.updates = app.p_ReplayUpdates();
  result.match = result.score == header.finalScore && result.level == header.finalLevel &&
                 result.updates == header.updates;
  return result;
}

int vt_sim_Verify(const char* path, FILE* out, FILE* err, const char* program) {
  const VtReplayDecoded decoded = vt_replay_ReadFile(path);
  if (!decoded.replay) {
    std::fprintf(err, "%s: %s\n", program, decoded.reason.c_str());
    return vt_sim_ReplayUncheckable;
  }
  const VtVerifyResult result = vt_sim_Replay(*decoded.replay);
  std::fprintf(out, "score=%d level=%d updates=%u match=%d\n", result.score, result.level, result.updates,
               result.match ? 1 : 0);
  return result.match ? vt_sim_ReplayMatches : vt_sim_ReplayDiffers;
}

int vt_sim_CheckReplay(const char* program, const char* path, FILE* out, FILE* err) {
  vt_system_SetEnvironmentDefault("ALSOFT_DRIVERS", "null");
  if (!vt_folders_UseFound(program)) return vt_sim_ReplayUncheckable;
  // A replay is checked with the game's defaults: the player's progress is
  // neither read (nor reported as loaded) nor written.
  VtGameFolders folders = vt_folders_InUse();
  folders.stateFile.clear();
  vt_folders_Use(folders);
  return vt_sim_Verify(path, out, err, program);
}
