// Saved settings, score lists and badge flags: the exact state text, its
// checksums, what a damaged or edited text restores, and score entry. Every
// test works on the real state file "./.vantelstate" in its own working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/my_app.h"
#include "tests/game/game_test_support.h"
#include "host/app.h"

namespace {

class SavedStateTest : public ::testing::Test {
 protected:
  SavedStateTest() {
    VtGame::_game = &host;
    vt_app__game = &host;
    vt_Brakkel_SetStartValues();
  }
  ~SavedStateTest() override {
    VtGame::_game = nullptr;
    vt_app__game = nullptr;
  }

  // A game object with the defaults p_OnCreate gives before loading.
  static void SetDefaults(c_MyApp& app) { app.settings[vt_settings::SoundMode] = vt_settings::EffectsAndMusic; }

  // Loads the stored text into a fresh object; returns the printed lines.
  std::string Load(c_MyApp& app) {
    SetDefaults(app);
    testing::internal::CaptureStdout();
    app.p_Load();
    return testing::internal::GetCapturedStdout();
  }

  std::string Saved() const { return folder.Read(".vantelstate"); }
  void Store(const std::string& text) const { folder.Write(".vantelstate", text); }

  static std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    std::stringstream in(text);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    return fields;
  }
  static std::string Join(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& f : fields) text += f + "|";
    return text;
  }
  static std::string Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "0|";
    return text;
  }

  gametest::TempWorkingFolder folder;
  VtGame host;
};

TEST_F(SavedStateTest, AFreshSaveWritesTheCorrectedDefaults) {
  c_MyApp app;
  EXPECT_EQ(Load(app), "");  // no state file: nothing is read or printed
  app.p_Save();
  const std::string expected =
      "0|0|0|0|0|1|0|0|0|0|64|64|10|0|1|" + Zeros(10) + "1483|" + Zeros(9) + Zeros(3 * 21);
  EXPECT_EQ(Saved(), expected);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '|'), 98);
}

TEST_F(SavedStateTest, ScoresBlockAlternatesBestAndLastUnderItsChecksum) {
  c_MyApp app;
  Load(app);
  app.scores[10] = 900;  // mode 2 best ten
  app.scores[11] = 500;
  app.scores[40] = 500;  // mode 2 last ten
  app.scores[41] = 900;
  app.p_Save();
  const auto fields = Fields(Saved());
  ASSERT_EQ(fields.size(), 98u);
  EXPECT_EQ((std::vector<std::string>{fields[56], fields[57], fields[58], fields[59]}),
            (std::vector<std::string>{"900", "500", "500", "900"}));
  EXPECT_EQ(fields[76], "12600");
  EXPECT_EQ(fields[55], "0");
  EXPECT_EQ(fields[97], "0");
}

TEST_F(SavedStateTest, RoundTripThroughTheStateFile) {
  c_MyApp first;
  Load(first);
  first.settings[vt_settings::SoundMode] = vt_settings::MusicOnly;
  first.settings[20] = -77;
  first.badgeEarned[0] = first.badgeEarned[95] = first.badgeEarned[255] = 1;
  for (int i = 0; i < 60; ++i) first.scores[i] = 1000 * i + 7;
  first.scores[59] = 2147483647;  // checksums wrap without harm
  EXPECT_EQ(first.p_Save(), 0);

  c_MyApp second;
  EXPECT_EQ(Load(second),
            "Settings Loaded\nBadges Loaded\nHighscore 0 Loaded\nHighscore 1 Loaded\nHighscore 2 Loaded\n");
  for (int i = 0; i < c_MyApp::SettingCount; ++i) EXPECT_EQ(second.settings[i], first.settings[i]) << i;
  for (int i = 0; i < c_MyApp::BadgeCount; ++i) EXPECT_EQ(second.badgeEarned[i], first.badgeEarned[i]) << i;
  for (int i = 0; i < 60; ++i) EXPECT_EQ(second.scores[i], first.scores[i]) << i;
}

TEST_F(SavedStateTest, AnEditedSettingResetsTheSettingsButKeepsTheScores) {
  c_MyApp first;
  Load(first);
  first.settings[vt_settings::SoundMode] = vt_settings::EffectsOnly;
  first.scores[0] = 4321;
  first.p_Save();
  auto fields = Fields(Saved());
  fields[3] = "9";  // edited by hand, checksum left alone
  Store(Join(fields));

  c_MyApp second;
  const std::string printed = Load(second);
  EXPECT_EQ(printed.substr(0, printed.find('\n')), "Settings Checksum Invalid");
  EXPECT_NE(printed.find("Highscore 0 Loaded"), std::string::npos);
  EXPECT_EQ(second.settings[3], 0);
  EXPECT_EQ(second.settings[vt_settings::SoundMode], vt_settings::EffectsAndMusic);  // the default, not the saved 2
  EXPECT_EQ(second.settings[vt_settings::PadX], 64);
  EXPECT_EQ(second.settings[vt_settings::Overscan], 1);
  EXPECT_EQ(second.scores[0], 4321);
}

TEST_F(SavedStateTest, BadgeWordsRestoreOneFlagPerBit) {
  // Settings all 0 (checksum 0), badge word 2 with only bit 31 set.
  Store(Zeros(26) + "0|0|-2147483648|0|0|0|0|0|-2147483648|");
  c_MyApp app;
  EXPECT_EQ(Load(app), "Settings Loaded\nBadges Loaded\n");
  for (int b = 0; b < c_MyApp::BadgeCount; ++b) EXPECT_EQ(app.badgeEarned[b], b == 95 ? 1 : 0) << b;
  app.p_Save();
  EXPECT_EQ(Fields(Saved())[28], "-2147483648");

  Store(Zeros(26) + "0|0|5|0|0|0|0|0|6|");  // badge checksum wrong
  c_MyApp damaged;
  EXPECT_EQ(Load(damaged), "Settings Loaded\nBadge Checksum Invalid\n");
  for (int b = 0; b < c_MyApp::BadgeCount; ++b) EXPECT_EQ(damaged.badgeEarned[b], 0) << b;
}

TEST_F(SavedStateTest, ShortTextsRestoreOnlyTheBlocksTheyHold) {
  // Exactly 26 fields: the settings with sound mode 3 (checksum 5 * 3).
  Store("0|0|0|0|0|3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|15");
  c_MyApp app;
  EXPECT_EQ(Load(app), "Settings Loaded\n");
  EXPECT_EQ(app.settings[vt_settings::SoundMode], vt_settings::MusicOnly);
  EXPECT_EQ(app.settings[vt_settings::PadSize], 10);  // corrected afterwards all the same

  // Ten fields are too few for the settings, so they are tried as badges.
  Store("1|0|0|0|0|0|0|0|1|");
  c_MyApp badgesOnly;
  EXPECT_EQ(Load(badgesOnly), "Badges Loaded\n");
  EXPECT_EQ(badgesOnly.badgeEarned[0], 1);
  EXPECT_EQ(badgesOnly.settings[vt_settings::SoundMode], vt_settings::EffectsAndMusic);
}

TEST_F(SavedStateTest, FieldsReadTheirLeadingNumber) {
  struct Case {
    std::string text;  // UTF-8
    int value;
  } cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {" \t-5", -5},
      {"+8", 8},
      {std::string(63, '0') + "7", 0},  // the 7 lies beyond the 63 characters read
      {"\xC4\xB1" "2", 12},           // U+0131 reduced to its low byte, "1"
  };
  std::vector<std::string> fields(26, "0");
  long long sum = 0;
  for (int k = 0; k < 6; ++k) {
    fields[k + 1] = cases[k].text;
    sum += (k + 1) * cases[k].value;
  }
  fields[25] = std::to_string(sum);
  Store(Join(fields));
  c_MyApp app;
  EXPECT_EQ(Load(app).substr(0, 16), "Settings Loaded\n");
  for (int k = 0; k < 6; ++k) EXPECT_EQ(app.settings[k + 1], cases[k].value) << cases[k].text;
}

TEST_F(SavedStateTest, FinishedGamesEnterTheScoreTablesAndAreSaved) {
  c_MyApp app;
  Load(app);
  app.gameMode = 2;
  const int best[] = {500, 300, 300, 100};
  for (int i = 0; i < 4; ++i) app.scores[10 + i] = best[i];

  app.score = 300;  // ties go below the equal entries
  app.p_LoadMenu();
  const int afterTie[] = {500, 300, 300, 300, 100, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(app.scores[10 + i], afterTie[i]) << i;
  EXPECT_EQ(app.scores[40], 300);

  app.score = 0;  // only the last ten
  app.p_LoadMenu();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(app.scores[10 + i], afterTie[i]) << i;
  EXPECT_EQ((std::vector<int>{app.scores[40], app.scores[41], app.scores[42]}), (std::vector<int>{0, 300, 0}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(app.scores[i] + app.scores[20 + i] + app.scores[30 + i], 0) << i;

  app.score = 50;  // a full table drops its lowest entry
  for (int i = 0; i < 10; ++i) app.scores[10 + i] = 100 - i;
  app.p_LoadMenu();
  EXPECT_EQ(app.scores[10], 100);
  EXPECT_EQ(app.scores[19], 91);
  for (int i = 0; i < 10; ++i) app.scores[10 + i] = 100 - i;
  app.score = 101;
  app.p_LoadMenu();
  EXPECT_EQ(app.scores[10], 101);
  EXPECT_EQ(app.scores[19], 92);

  const auto fields = Fields(Saved());
  EXPECT_EQ(fields[56], "101");
  EXPECT_EQ(fields[57], "101");  // the most recent game
}

// Copies of the game that share the state file, each saving after every
// game it finishes: whatever the order, every finished game is in the last
// ten in the order the games ended, the best ten is the best of all of them,
// and the settings are those of the copy that saved last.
TEST_F(SavedStateTest, CopiesSharingTheStateFileKeepEveryFinishedGame) {
  struct Game {
    int copy;
    int score;
  };
  const struct {
    const char* what;
    std::vector<Game> games;
  } cases[] = {
      {"a better game, then a worse one by the other copy", {{0, 6}, {1, 3}}},
      {"turns, with ties", {{0, 500}, {1, 300}, {0, 300}, {2, 900}, {1, 0}, {2, 300}}},
      {"one copy many games, then the other", {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 9}, {2, 5}}},
      {"more games than a list holds",
       {{0, 10}, {1, 20}, {2, 30}, {0, 40}, {1, 50}, {2, 60}, {0, 70}, {1, 5}, {2, 15}, {0, 25}, {1, 35}, {2, 45}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(".vantelstate");
    c_MyApp copies[3];
    for (c_MyApp& copy : copies) Load(copy);
    std::vector<int> ended;
    for (const Game& game : c.games) {
      c_MyApp& copy = copies[game.copy];
      copy.settings[vt_settings::SoundMode] = game.copy;  // each copy's own
      copy.gameMode = 2;
      copy.score = game.score;
      copy.p_LoadMenu();
      ended.insert(ended.begin(), game.score);
    }
    std::vector<int> best = ended;
    std::sort(best.begin(), best.end(), std::greater<int>());
    best.resize(10);
    ended.resize(10);

    c_MyApp reader;
    Load(reader);
    EXPECT_EQ(std::vector<int>(reader.scores.begin() + 10, reader.scores.begin() + 20), best);
    EXPECT_EQ(std::vector<int>(reader.scores.begin() + 40, reader.scores.begin() + 50), ended);
    EXPECT_EQ(reader.settings[vt_settings::SoundMode], c.games.back().copy);
    // The copy that saved last shows what it saved.
    EXPECT_EQ(std::vector<int>(copies[c.games.back().copy].scores.begin() + 40,
                               copies[c.games.back().copy].scores.begin() + 50),
              ended);
  }
}

// A save merges only what changed on disk since this copy's last look: a
// mode whose block another copy left damaged keeps this copy's lists, and a
// badge flag any copy saved stays set.
TEST_F(SavedStateTest, AMergeKeepsThisCopysListsWhereTheFileIsDamagedAndEveryBadge) {
  c_MyApp first, second;
  Load(first);
  Load(second);
  first.gameMode = 1;
  first.score = 70;
  first.p_LoadMenu();
  auto fields = Fields(Saved());
  fields[27] = "4";  // badge 34, with the badge checksum made right
  fields[34] = "4";
  fields[56] = "12345";  // mode 2's best, its checksum left alone
  Store(Join(fields));

  second.gameMode = 2;
  second.score = 40;
  second.p_LoadMenu();
  c_MyApp reader;
  const std::string printed = Load(reader);
  EXPECT_EQ(printed.find("Invalid"), std::string::npos) << printed;
  EXPECT_EQ(reader.scores[0], 70);
  EXPECT_EQ(reader.scores[30], 70);
  EXPECT_EQ(reader.scores[10], 40);
  EXPECT_EQ(reader.scores[40], 40);
  EXPECT_EQ(reader.badgeEarned[34], 1);
}

// Copies whose saves go to a cache of their own and reach the shared store
// later (the browser's tabs): each syncs as the page does, taking in what the
// store gained since it last held it and saving again when it has games the
// store lacks. In any order of games and syncs, the store ends with every
// finished game, newest to reach it first, and every copy shows its lists.
TEST_F(SavedStateTest, CopiesThatStoreLateTakeInTheStoreAndKeepEveryGame) {
  struct Copy {
    c_MyApp app;
    std::string cache, known;
    std::array<int, c_MyApp::ScoreModes> storedGames{};
    std::vector<int> unstored;  // the scores of games the store lacks, oldest first
  };
  // A step: a copy finishes a game with this score, or syncs (score < 0).
  struct Step {
    int copy;
    int score;
  };
  constexpr int Sync = -1;
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"both play before either stores", {{0, 60}, {1, 30}, {0, Sync}, {1, Sync}, {0, Sync}}},
      {"the later game stores first", {{0, 60}, {1, 30}, {1, Sync}, {0, Sync}, {1, Sync}}},
      {"several games between syncs", {{0, 5}, {0, 7}, {1, 9}, {1, Sync}, {0, 4}, {0, Sync}, {1, Sync}}},
      {"a sync with nothing new", {{0, 8}, {0, Sync}, {1, Sync}, {1, Sync}, {1, 2}, {1, Sync}, {0, Sync}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(".vantelstate");
    std::string store;
    Copy copies[2];
    for (Copy& copy : copies) Load(copy.app);
    std::vector<int> ended;
    // The copy's cache is the state file while it runs.
    auto run = [&](Copy& copy, auto&& body) {
      Store(copy.cache);
      body();
      copy.cache = Saved();
    };
    for (const Step& step : c.steps) {
      Copy& copy = copies[step.copy];
      if (step.score != Sync) {
        run(copy, [&] {
          copy.app.gameMode = 2;
          copy.app.score = step.score;
          copy.app.p_LoadMenu();
        });
        copy.unstored.push_back(step.score);
        continue;
      }
      if (store != copy.known) {
        const bool changed = copy.cache != copy.known;
        std::array<int, c_MyApp::ScoreModes> unstored{};
        for (int m = 0; m < c_MyApp::ScoreModes; ++m) unstored[m] = copy.app.gamesEntered[m] - copy.storedGames[m];
        copy.cache = store;
        run(copy, [&] {
          if (copy.app.p_TakeInStored(String(copy.known.c_str()), unstored, String(store.c_str())) || changed) {
            copy.app.p_Save();
          }
        });
      }
      store = copy.known = copy.cache;
      for (const int score : copy.unstored) ended.insert(ended.begin(), score);
      copy.unstored.clear();
      for (int m = 0; m < c_MyApp::ScoreModes; ++m) {
        copy.storedGames[m] = copy.app.gamesEntered[m] - copy.app.unsavedGames[m];
      }
    }
    ended.resize(10);
    std::vector<int> best = ended;
    std::sort(best.begin(), best.end(), std::greater<int>());
    Store(store);
    c_MyApp reader;
    Load(reader);
    EXPECT_EQ(std::vector<int>(reader.scores.begin() + 40, reader.scores.begin() + 50), ended);
    EXPECT_EQ(std::vector<int>(reader.scores.begin() + 10, reader.scores.begin() + 20), best);
    for (const Copy& copy : copies) {
      EXPECT_EQ(std::vector<int>(copy.app.scores.begin() + 40, copy.app.scores.begin() + 50), ended);
    }
  }
}

}  // namespace
