// The brakkel-sim command (see sim_command.h).

#include "game/sim/sim_command.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/core/ball.h"
#include "game/core/game_modes.h"
#include "game/sim/headless_game.h"
#include "game/core/my_app.h"
#include "game/core/tower.h"
#include "game/sim/bot_at_keyboard.h"
#include "game/frontend/replay_files.h"
#include "host/app.h"
#include "base/game_folders.h"
#include "base/state_file.h"

namespace {

// Printed on the error stream whenever parsing fails; the command then exits with status 2.
constexpr const char* Usage =
    "usage: brakkel-sim tower --mode M --level N [--clock T] [--tidy]\n"
    "       brakkel-sim play --mode M --updates N [--clock T] [--record FILE]\n"
    "       brakkel-sim verify FILE\n"
    "  M is the game mode, 1 to 3; N a whole number, at least 1 for --level and\n"
    "  0 for --updates; T the clock value in milliseconds that mode 3 takes as\n"
    "  its variant (default 0). --record writes the bot's game as a replay;\n"
    "  verify replays one and prints score=S level=L updates=N match=0|1\n"
    "  (exit 0 on a match, 1 when it differs, 2 when the file is unreadable).\n"
    "  play and verify read the installed game data when the program has it\n"
    "  beside it, else ./data; without either they exit with status 2.\n";

// updates starts at -1 and the have flags record which options were given, so a missing option is
// told apart from a zero value.
struct Options {
  std::string command;
  std::string file;  // verify's replay, or play's --record
  int mode = 0;
  int level = 0;
  int updates = -1;
  int clock = 0;
  bool tidy = false;
  bool haveMode = false, haveLevel = false, haveUpdates = false;
};

// Accepts only a whole string of base-10 digits that fits in int: "12x", "" and a missing value
// are refused, "-5" gives -5. On failure value is left as it was.
bool ParseInt(const char* text, int& value) {
  if (text == nullptr || *text == '\0') return false;
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool Parse(int argc, const char* const* argv, Options& options) {
  if (argc < 2) return false;
  options.command = argv[1];
  if (options.command == "verify") {
    // verify takes exactly one argument, the file, and no options.
    if (argc != 3) return false;
    options.file = argv[2];
    return true;
  }
  bool tower = options.command == "tower", play = options.command == "play";
  if (!tower && !play) return false;
  for (int i = 2; i < argc; ++i) {
    std::string name = argv[i];
    // --tidy takes no value, so it is handled before the next argument is taken as a value.
    if (name == "--tidy" && tower) {
      options.tidy = true;
      continue;
    }
    // The next argument is always consumed as the value, even for an unknown name; with none left,
    // value is null and ParseInt refuses it.
    const char* value = i + 1 < argc ? argv[++i] : nullptr;
    if (name == "--mode" && ParseInt(value, options.mode)) {
      options.haveMode = true;
    } else if (name == "--level" && tower && ParseInt(value, options.level)) {
      options.haveLevel = true;
    } else if (name == "--updates" && play && ParseInt(value, options.updates)) {
      options.haveUpdates = true;
    } else if (name == "--record" && play && value != nullptr && *value != '\0') {
      options.file = value;
    } else if (!(name == "--clock" && ParseInt(value, options.clock))) {
      return false;
    }
  }
  // A mode is required for both commands; then a tower needs a level of at least 1, and play needs
  // at least 0 updates.
  if (!options.haveMode || !vt_modes_Exists(options.mode)) return false;
  if (tower) return options.haveLevel && options.level >= 1;
  return options.haveUpdates && options.updates >= 0;
}

// Runs the game clock on (with menu updates) until it reads exactly `clock`
// milliseconds; a negative reading comes after the 32-bit clock has wrapped.
void SetClock(c_HeadlessGame& game, int clock) {
  for (int i = 0; i < 3 && vt_app_Millisecs() != clock; ++i) {
    // Unsigned subtraction gives the forward distance modulo 2^32: reading 40 and target 100 gives
    // 60, reading 10 and target 5 gives 4294967291, which runs the clock round to 5. Up to three
    // tries are made in case one step does not land exactly.
    uint32_t ahead = static_cast<uint32_t>(clock) - static_cast<uint32_t>(vt_app_Millisecs());
    game.Update(static_cast<double>(ahead));
  }
}

}  // namespace

void vt_sim_BuildTower(c_MyApp& app, int mode, int level, int clock, bool tidy) {
  app.level = level;
  // The variant is taken from the mode and the clock, so the same mode with a different clock can
  // give a different tower.
  app.levelVariant = c_MyApp::m_LevelVariant(mode, clock);
  app.p_BuildLevel();
  while (tidy && app.scanRow > 1) app.p_TidyRow();
}

void vt_sim_PrintTower(const c_MyApp& app, FILE* out) {
  for (int row = 0; row < vt_tower::Rows; ++row) {
    for (int column = 0; column < vt_tower::Columns; ++column) {
      // Cells are printed with %.9g, enough significant digits to read each float back unchanged.
      std::fprintf(out, column == 0 ? "%.9g" : " %.9g", app.cells[vt_tower::CellIndex(row, column)]);
    }
    std::fputc('\n', out);
  }
}

void vt_sim_PickGameMode(c_MyApp& app, int mode) {
  app.panelWidth = c_MyApp::MenuPanelWidth;  // set by every menu update before the pick
  app.p_ChooseGameMode(mode);
}

void vt_sim_StartGame(c_HeadlessGame& game, int mode, int clock) {
  // The clock is set before the pick, then Update(0) applies the pick without moving the clock
  // further.
  SetClock(game, clock);
  vt_sim_PickGameMode(game.App(), mode);
  game.Update(0);
  game.Render();
}

VtPlayResult vt_sim_Play(int mode, int updates, int clock, std::string* replay) {
  c_HeadlessGame game(vt_window_Width, vt_window_Height);
  game.FinishLoading();
  vt_sim_StartGame(game, mode, clock);
  c_MyApp& app = game.App();

  c_BotAtKeyboard bot(game.Host());
  VtPlayResult result;
  // The bot decides before each update. With 0 updates no play update runs; the loop also stops
  // once the screen leaves play.
  while (result.updates < updates && app.screen == c_MyApp::ScreenPlay) {
    bot.p_Steer(app);
    game.Update();
    game.Render();
    ++result.updates;
  }
  result.level = app.level;
  result.score = app.score;
  // The best row is stored as a float; the cast drops any fraction.
  result.best = static_cast<int>(app.player[vt_ball::Best]);
  result.dead = app.dead;
  // Only asked for when a record file was given.
  if (replay) *replay = app.p_FinishRecording();
  return result;
}

int vt_sim_Main(int argc, const char* const* argv, FILE* out, FILE* err) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fputs(Usage, err);
    return 2;
  }
  if (options.command == "tower") {
    // A tower needs neither a headless game nor the data folders: a plain application object is
    // enough.
    c_MyApp app;
    vt_sim_BuildTower(app, options.mode, options.level, options.clock, options.tidy);
    vt_sim_PrintTower(app, out);
    return 0;
  }
  // verify finds its own data folders; play needs them found here or exits with status 2.
  if (options.command == "verify") return vt_sim_CheckReplay(vt_sim_ProgramName, options.file.c_str(), out, err);
  if (!vt_folders_UseFound(vt_sim_ProgramName)) return 2;
  std::string replay;
  std::string* record = options.file.empty() ? nullptr : &replay;
  VtPlayResult result = vt_sim_Play(options.mode, options.updates, options.clock, record);
  // The replay is written only after the whole game; if writing fails, no result line is printed.
  if (!options.file.empty() && vt_files_ReplaceFile(options.file, replay) != 0) {
    std::fprintf(err, "brakkel-sim: cannot write %s\n", vt_files_Printable(options.file).c_str());
    return 2;
  }
  std::fprintf(out, "level=%d score=%d best=%d dead=%d updates=%d\n", result.level, result.score, result.best,
               result.dead, result.updates);
  return 0;
}
