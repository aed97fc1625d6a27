// Helpers of the replay tests: bot games recorded in this process, the
// stream's place in a file, and a file whose checksum is made right again
// after a change.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/my_app.h"
#include "game/core/replay.h"
#include "game/sim/headless_game.h"
#include "game/sim/sim_command.h"
#include "input/key_codes.h"

// The replay of a game the steering bot plays for `updates` updates.
inline std::string BotReplay(int mode, int updates, int clock = 0) {
  std::string bytes;
  vt_sim_Play(mode, updates, clock, &bytes);
  return bytes;
}

// The file with its last four bytes set to the checksum of the rest.
inline std::string Reseal(std::string bytes) {
  const uint32_t crc = vt_replay_Crc32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
  return bytes;
}

// Where the input stream starts in a whole file and how long it is.
struct StreamPlace {
  size_t offset = 0, length = 0;
};
inline StreamPlace StreamOf(const std::string& bytes) {
  const VtReplayDecoded decoded = vt_replay_Decode(bytes);
  if (!decoded.replay) return {};
  const size_t length = decoded.replay->stream.size();
  return {bytes.size() - 4 - length, length};
}

// Holds a key for a few frames, long enough for the controls that act on
// held keys, then lets go of it for as long.
inline void Tap(c_HeadlessGame& game, int code) {
  game.KeyDown(code);
  game.Frames(3);
  game.KeyUp(code);
  game.Frames(3);
}

// Leaves play through the pause menu's quit button, then runs frames until
// the game is back in the main menu.
inline void QuitThroughPauseMenu(c_HeadlessGame& game) {
  Tap(game, vt_keys::Escape);
  Tap(game, vt_keys::Left);
  Tap(game, vt_keys::Enter);
  for (int i = 0; i < 400 && game.App().screen != c_MyApp::ScreenMenu; ++i) game.Frames(1);
}
