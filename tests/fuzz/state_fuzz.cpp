// The game's saved-state loader on any file content. Each block it restores
// (settings, badge flags, each mode's score lists) holds either the values
// written in the text, when the text's checksum for that block matches them,
// or that block's defaults. What was restored then saves as a text that loads
// back to the same arrays with every checksum valid.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/my_app.h"
#include "host/app.h"
#include "base/state_file.h"
#include "host/vt_game.h"

namespace {

// A host whose state file is the fuzz input, decoded as the real host
// decodes the file, and whose saves are kept in memory.
class TextStateHost : public VtGame {
 public:
  String LoadState() override { return stored; }
  int SaveState(const String& state) override {
    stored = state;
    return 0;
  }
  String stored;
};

constexpr int Settings = c_MyApp::SettingCount;
constexpr int Badges = c_MyApp::BadgeCount;

// The text's fields as the format defines them: split at every "|"; a field
// reads as optional blanks, an optional sign and the digits that follow,
// looking at its first 63 characters' low bytes, wrapping to 32 bits.
struct Fields {
  explicit Fields(const String& text) {
    std::string field;
    for (int i = 0; i <= text.Length(); ++i) {
      if (i == text.Length() || text[i] == '|') {
        values.push_back(Read(field));
        field.clear();
      } else {
        field += static_cast<char>(text[i] & 0xFF);
      }
    }
  }
  static uint32_t Read(std::string field) {
    field = field.substr(0, 63);
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || (field[i] >= '\t' && field[i] <= '\r'))) ++i;
    const bool negative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    uint32_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) value = value * 10u + (field[i] - '0');
    return negative ? 0u - value : value;
  }
  int Count() const { return static_cast<int>(values.size()); }
  std::vector<uint32_t> values;
};

// What one load should restore, worked out from the fields alone.
struct Expected {
  std::vector<int> settings = std::vector<int>(Settings, 0);
  std::vector<int> badges = std::vector<int>(Badges, 0);
  std::vector<int> scores = std::vector<int>(60, 0);
  int blocksValid = 0;  // blocks present with a matching checksum

  explicit Expected(const Fields& f) {
    settings[vt_settings::SoundMode] = vt_settings::EffectsAndMusic;
    int p = 0;
    if (f.Count() >= Settings + 1) {
      uint32_t sum = 0;
      for (int k = 0; k < Settings; ++k) sum += static_cast<uint32_t>(k) * f.values[k];
      if (sum == f.values[Settings]) {
        ++blocksValid;
        for (int k = 0; k < Settings; ++k) settings[k] = static_cast<int>(f.values[k]);
      }
      p = Settings + 1;
    }
    if (settings[vt_settings::PadX] <= 63) settings[vt_settings::PadX] = 64;
    if (settings[vt_settings::PadY] <= 63) settings[vt_settings::PadY] = 64;
    if (settings[vt_settings::PadSize] <= 7) settings[vt_settings::PadSize] = 10;
    settings[vt_settings::Overscan] = 1;

    if (p + 8 < f.Count()) {
      uint32_t sum = 0;
      for (int l = 0; l < 8; ++l) sum += f.values[p + l];
      if (sum == f.values[p + 8]) {
        ++blocksValid;
        for (int b = 0; b < Badges; ++b) badges[b] = (f.values[p + b / 32] >> (b % 32)) & 1u;
      }
      p += 9;
    }
    for (int m = 0; m < 3 && p + 20 < f.Count(); ++m, p += 21) {
      uint32_t sum = 0;
      for (int i = 0; i < 10; ++i) {
        sum += static_cast<uint32_t>(i + 4) * f.values[p + 2 * i] + static_cast<uint32_t>(m + i + 3) * f.values[p + 2 * i + 1];
      }
      if (sum != f.values[p + 20]) continue;
      ++blocksValid;
      for (int i = 0; i < 10; ++i) {
        scores[10 * m + i] = static_cast<int>(f.values[p + 2 * i]);
        scores[30 + 10 * m + i] = static_cast<int>(f.values[p + 2 * i + 1]);
      }
    }
  }
};

// p_OnCreate's defaults before loading.
void SetDefaults(c_MyApp& app) {
  for (int k = 0; k < Settings; ++k) app.settings[k] = 0;
  app.settings[vt_settings::SoundMode] = vt_settings::EffectsAndMusic;
  for (int i = 0; i < c_MyApp::ScoreCount; ++i) app.scores[i] = 0;
  for (int b = 0; b < Badges; ++b) app.badgeEarned[b] = 0;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "saved state: %s\n", what);
  std::abort();
}

bool SameArrays(const c_MyApp& a, const c_MyApp& b) {
  for (int k = 0; k < Settings; ++k) if (a.settings[k] != b.settings[k]) return false;
  for (int i = 0; i < 60; ++i) if (a.scores[i] != b.scores[i]) return false;
  for (int i = 0; i < Badges; ++i) if (a.badgeEarned[i] != b.badgeEarned[i]) return false;
  return true;
}

TextStateHost* host;
c_MyApp* first;
c_MyApp* second;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loader reports each block on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  host = new TextStateHost;
  VtGame::_game = host;
  vt_app__game = host;
  vt_Brakkel_SetStartValues();
  first = new c_MyApp;
  second = new c_MyApp;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host->stored = vt_files_DecodeText(data, size);
  const Expected expected{Fields(host->stored)};
  SetDefaults(*first);
  first->p_Load();

  for (int k = 0; k < Settings; ++k) Check(first->settings[k] == expected.settings[k], "settings");
  for (int b = 0; b < Badges; ++b) Check(first->badgeEarned[b] == expected.badges[b], "badge flags");
  for (int i = 0; i < 60; ++i) Check(first->scores[i] == expected.scores[i], "scores");
  for (int i = 60; i < c_MyApp::ScoreCount; ++i) Check(first->scores[i] == 0, "unsaved scores");
  Check(vt_Brakkel_overscan == 0, "overscan");

  first->p_Save();
  const String& text = host->stored;
  const Fields saved(text);
  Check(saved.Count() == 99 && text[text.Length() - 1] == '|', "98 fields, each ending in a separator");
  Check(Expected(saved).blocksValid == 5, "every checksum of a save matches");
  SetDefaults(*second);
  second->p_Load();
  Check(SameArrays(*first, *second), "a save loads back unchanged");

  // The input as another copy's save, found on disk by a copy that loaded
  // no save and has finished one game since: the merged save is valid,
  // its game is the latest of its mode and ranks among the best, and the
  // other copy's latest games follow it.
  const int mode = 1 + static_cast<int>(size % 3);
  const int score = size > 0 ? data[0] * 1000 + static_cast<int>(size) : 1;
  host->stored = String();
  SetDefaults(*second);
  second->p_Load();
  second->p_EnterScore(mode, score);
  host->stored = vt_files_DecodeText(data, size);
  second->p_Save();
  const Fields merged(host->stored);
  Check(merged.Count() == 99 && Expected(merged).blocksValid == 5, "a merged save is valid");
  const Expected merging = Expected(Fields(vt_files_DecodeText(data, size)));
  const Expected result = Expected(merged);
  const int last = 30 + 10 * (mode - 1), best = 10 * (mode - 1);
  Check(result.scores[last] == score, "the copy's game is the latest");
  for (int i = 1; i < 10; ++i) {
    Check(result.scores[last + i] == merging.scores[last + i - 1], "the other copy's games follow it");
  }
  bool ranked = false;
  for (int i = 0; i < 10; ++i) ranked = ranked || result.scores[best + i] == score;
  bool beaten = true;  // every best entry on disk at least as good as the game
  for (int i = 0; i < 10; ++i) beaten = beaten && merging.scores[best + i] >= score;
  Check(ranked || beaten, "the copy's game ranks among the best");
  return 0;
}
