// The brakkel-sim command run in-process: the towers it prints, its options,
// and its agreement with a game the game itself starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/sim/headless_game.h"
#include "game/core/my_app.h"
#include "game/core/tower.h"
#include "tests/game/game_test_support.h"
#include "game/sim/sim_command.h"

namespace {

// Exit status of one in-process run, with all the text it wrote to its output and error streams.
struct SimRun {
  int status;
  std::string out, err;
};

// The stream has just been written, so it is rewound before reading; chunks of 64 KiB are appended
// until fread returns nothing, and the file is closed, so each stream can be read only once.
std::string ReadAll(FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

// The command name goes in front as the first argument, as a shell would pass it, and temporary
// files stand in for the output and error streams.
SimRun Sim(std::vector<const char*> args) {
  args.insert(args.begin(), "brakkel-sim");
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  int status = vt_sim_Main(static_cast<int>(args.size()), args.data(), out, err);
  return {status, ReadAll(out), ReadAll(err)};
}

// 64-bit FNV-1a over the bytes; each byte is taken as unsigned char so values above 127 are not
// sign-extended before the xor.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

TEST(SimTowerTest, PrintsEveryRowAsSixteenValuesThatReadBackExactly) {
  for (bool tidy : {false, true}) {
    SCOPED_TRACE(tidy);
    std::vector<const char*> args = {"tower", "--mode", "3", "--level", "4", "--clock", "5551"};
    if (tidy) args.push_back("--tidy");
    SimRun run = Sim(args);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    c_MyApp app;
    vt_sim_BuildTower(app, 3, 4, 5551, tidy);
    std::istringstream lines(run.out);
    std::string line;
    int row = 0;
    while (std::getline(lines, line)) {
      std::istringstream values(line);
      std::string value;
      int column = 0;
      while (values >> value) {
        ASSERT_LT(column, 16) << row;
        // Every printed value must parse back with strtof to exactly the float in a tower built
        // in-process from the same mode, level, clock and tidy flag.
        ASSERT_EQ(std::strtof(value.c_str(), nullptr), app.cells[vt_tower::CellIndex(row, column)]) << row;
        ++column;
      }
      ASSERT_EQ(column, 16) << row;
      ++row;
    }
    // Rows 0 through 5120 make 5121 lines.
    EXPECT_EQ(row, 5121);
    if (tidy) {
      // Only the tidied run is checked for a value of 10 standing alone between spaces.
      EXPECT_NE(run.out.find(" 10 "), std::string::npos);
    }
  }
}

// The hashes pin the full printed text of both fixed modes at level 1, so any change to generation
// or to number formatting shows up here.
TEST(SimTowerTest, TheFixedModesAlwaysPrintTheSameTowers) {
  // Spike values keep their fraction with nine significant digits.
  EXPECT_EQ(Fnv1a(Sim({"tower", "--mode", "1", "--level", "1"}).out), 0xbcaf6917cfbc08f0ull);
  EXPECT_EQ(Fnv1a(Sim({"tower", "--mode", "2", "--level", "1"}).out), 0xa330133917a7ec30ull);
  EXPECT_NE(Sim({"tower", "--mode", "1", "--level", "1"}).out.find(" 4.72506762 "), std::string::npos);
}

TEST(SimTowerTest, BadOptionsGiveTheUsageAndStatusTwo) {
  // Each list is incomplete, malformed, out of range or mixes options of the two commands.
  const std::vector<std::vector<const char*>> bad = {
      {},
      {"build"},
      {"tower", "--level", "1"},
      {"tower", "--mode", "1"},
      {"tower", "--mode", "0", "--level", "1"},
      {"tower", "--mode", "4", "--level", "1"},
      {"tower", "--mode", "1", "--level", "0"},
      {"tower", "--mode", "1", "--level", "2x"},
      {"tower", "--mode", "1", "--level", "99999999999"},
      {"tower", "--mode", "1", "--level"},
      {"tower", "--mode", "1", "--level", "1", "--updates", "5"},
      {"tower", "--mode", "1", "--level", "1", "--clock", ""},
      {"tower", "--mode", "1", "--level", "1", "--colour", "red"},
      {"play", "--mode", "2"},
      {"play", "--mode", "2", "--updates", "-1"},
      {"play", "--mode", "2", "--updates", "10", "--tidy"},
      {"play", "--mode", "2", "--updates", "10", "--level", "1"},
  };
  for (const auto& args : bad) {
    std::string line;
    for (const char* a : args) line += std::string(a) + " ";
    SCOPED_TRACE(line);
    SimRun run = Sim(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // An rfind starting at position 0 can only match at the very start, so a result of 0 means the
    // error text begins with the usage line.
    EXPECT_EQ(run.err.rfind("usage: brakkel-sim tower --mode M --level N", 0), 0u);
  }
}

class SimGameTest : public ::testing::Test {
 protected:
  SimGameTest() { gametest::UseNullAudioBackend(); }
  gametest::TempWorkingFolder folder;
};

// Mode 3 runs use the clock as the tower's variant, including a negative clock; the fixed modes
// are given 0.
TEST_F(SimGameTest, TheGameStartsEachModeOnTheTowerTheSimPrints) {
  const struct {
    int mode, clock;
  } starts[] = {{1, 0}, {2, 0}, {3, 86400123}, {3, -7}};
  for (const auto& start : starts) {
    SCOPED_TRACE(testing::Message() << start.mode << " at " << start.clock);
    c_HeadlessGame game;
    game.FinishLoading();
    vt_sim_StartGame(game, start.mode, start.clock);
    c_MyApp& app = game.App();
    ASSERT_EQ(app.screen, c_MyApp::ScreenPlay);
    EXPECT_EQ(app.level, 1);
    if (start.mode == 3) {
      EXPECT_EQ(app.levelVariant, start.clock) << "the clock as the game read it";
    }
    c_MyApp expected;
    // The expected tower is left untidied because no update has run since the game started.
    vt_sim_BuildTower(expected, start.mode, 1, start.clock, false);
    for (int i = 0; i < vt_tower::Rows * vt_tower::Columns; ++i) {
      ASSERT_EQ(app.cells[i], expected.cells[i]) << i;
    }
  }
}

}  // namespace
