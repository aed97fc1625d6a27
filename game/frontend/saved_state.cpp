// Settings, score lists and badge flags kept in the host's saved state: one
// text of 98 "|"-terminated decimal fields in three kinds of checksummed
// blocks. A block whose checksum fails is reset to its defaults.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/my_app.h"
#include "host/app.h"
#include "host/errors.h"

namespace {

constexpr int BadgeWords = 8;
constexpr int ScoreModes = 3;
constexpr int ScoresPerList = 10;
constexpr int LastTenOffset = 30;
constexpr int SettingsFields = c_MyApp::SettingCount + 1;
constexpr int BadgeFields = BadgeWords + 1;
constexpr int ScoreFields = 2 * ScoresPerList + 1;
// Only this many characters of a field are looked at.
constexpr int FieldReadLimit = 63;

// Checksum weights of one scores block: best score i, last score i.
uint32_t BestWeight(int i) { return static_cast<uint32_t>(i + 4); }
uint32_t LastWeight(int mode, int i) { return static_cast<uint32_t>(mode + i + 3); }

void AppendField(std::string& out, uint32_t value) {
  out += std::to_string(static_cast<int32_t>(value));
  out += '|';
}

}  // namespace

// The saved text split at every "|"; a text without separators is one field.
class FieldReader {
 public:
  explicit FieldReader(const String& text) : text(text) {
    int start = 0;
    for (int i = 0; i < text.Length(); ++i) {
      if (text[i] == '|') {
        bounds.push_back({start, i});
        start = i + 1;
      }
    }
    bounds.push_back({start, text.Length()});
  }

  int Count() const { return static_cast<int>(bounds.size()); }

  // Leading blanks, an optional sign, then digits up to the first other
  // character, each character reduced to its low byte; no digits read as 0.
  // Values wrap like the 32-bit arithmetic they feed.
  int Read(int index) const {
    const int begin = bounds[index].first;
    const int end = std::min(bounds[index].second, begin + FieldReadLimit);
    int i = begin;
    auto at = [&](int k) { return text[k] & 0xFF; };
    while (i < end && (at(i) == ' ' || (at(i) >= '\t' && at(i) <= '\r'))) ++i;
    bool negative = false;
    if (i < end && (at(i) == '-' || at(i) == '+')) negative = at(i++) == '-';
    uint32_t value = 0;
    for (; i < end && at(i) >= '0' && at(i) <= '9'; ++i) value = value * 10u + static_cast<uint32_t>(at(i) - '0');
    return static_cast<int>(negative ? 0u - value : value);
  }

 private:
  const String& text;
  std::vector<std::pair<int, int>> bounds;
};

int c_MyApp::p_Save() {
  if (p_Replaying()) return 0;  // watching a replay leaves the player's progress alone
  std::string text;
  uint32_t settingsSum = 0;
  for (int k = 0; k < SettingCount; ++k) {
    AppendField(text, static_cast<uint32_t>(settings[k]));
    settingsSum += static_cast<uint32_t>(k) * static_cast<uint32_t>(settings[k]);
  }
  AppendField(text, settingsSum);

  uint32_t badgeSum = 0;
  for (int l = 0; l < BadgeWords; ++l) {
    uint32_t word = 0;
    for (int m = 0; m < 32; ++m) {
      if (badgeEarned[32 * l + m]) word |= 1u << m;
    }
    AppendField(text, word);
    badgeSum += word;
  }
  AppendField(text, badgeSum);

  for (int mode = 0; mode < ScoreModes; ++mode) {
    uint32_t scoreSum = 0;
    for (int i = 0; i < ScoresPerList; ++i) {
      const auto best = static_cast<uint32_t>(scores[ScoresPerList * mode + i]);
      const auto last = static_cast<uint32_t>(scores[LastTenOffset + ScoresPerList * mode + i]);
      AppendField(text, best);
      AppendField(text, last);
      scoreSum += BestWeight(i) * best + LastWeight(mode, i) * last;
    }
    AppendField(text, scoreSum);
  }

  const String state(text);
  if (vt_Brakkel_DebugMode == 1) vtPrint(state);
  return vt_app_SaveState(state);
}

int c_MyApp::p_Load() {
  const String state = vt_app_LoadState();
  if (vt_Brakkel_DebugMode == 1) vtPrint(state);
  const FieldReader fields(state);
  int position = p_LoadSettings(fields);
  p_KeepPadUsable();
  position = p_LoadBadges(fields, position);
  for (int mode = 0; mode < ScoreModes && position + 2 * ScoresPerList < fields.Count(); ++mode) {
    position = p_LoadScores(fields, mode, position);
  }
  return 0;
}

int c_MyApp::p_LoadSettings(const FieldReader& fields) {
  if (fields.Count() < SettingsFields) return 0;
  uint32_t sum = 0;
  for (int k = 0; k < SettingCount; ++k) {
    settings[k] = fields.Read(k);
    sum += static_cast<uint32_t>(k) * static_cast<uint32_t>(settings[k]);
  }
  const auto stored = static_cast<uint32_t>(fields.Read(SettingCount));
  if (stored == sum) {
    vtPrint("Settings Loaded");
  } else {
    vtPrint("Settings Checksum Invalid");
    for (int k = 0; k < SettingCount; ++k) settings[k] = 0;
    settings[5] = 1;
  }
  return SettingsFields;
}

void c_MyApp::p_KeepPadUsable() {
  if (settings[10] <= 63) settings[10] = 64;
  if (settings[11] <= 63) settings[11] = 64;
  if (settings[12] <= 7) settings[12] = 10;
  if (settings[14] <= 0) settings[14] = 64;
  settings[14] = 1;
  vt_Brakkel_overscan = 0;
}

int c_MyApp::p_LoadBadges(const FieldReader& fields, int position) {
  if (position + BadgeWords >= fields.Count()) return position;
  uint32_t sum = 0;
  for (int l = 0; l < BadgeWords; ++l) {
    const auto word = static_cast<uint32_t>(fields.Read(position + l));
    for (int m = 0; m < 32; ++m) badgeEarned[32 * l + m] = static_cast<int>((word >> m) & 1u);
    sum += word;
  }
  const auto stored = static_cast<uint32_t>(fields.Read(position + BadgeWords));
  if (stored == sum) {
    vtPrint("Badges Loaded");
  } else {
    vtPrint("Badge Checksum Invalid");
    for (int b = 0; b < BadgeCount; ++b) badgeEarned[b] = 0;
  }
  return position + BadgeFields;
}

int c_MyApp::p_LoadScores(const FieldReader& fields, int mode, int position) {
  uint32_t sum = 0;
  for (int i = 0; i < ScoresPerList; ++i) {
    const int best = fields.Read(position + 2 * i);
    const int last = fields.Read(position + 2 * i + 1);
    scores[ScoresPerList * mode + i] = best;
    scores[LastTenOffset + ScoresPerList * mode + i] = last;
    sum += BestWeight(i) * static_cast<uint32_t>(best) + LastWeight(mode, i) * static_cast<uint32_t>(last);
  }
  const auto stored = static_cast<uint32_t>(fields.Read(position + 2 * ScoresPerList));
  const String label = String("Highscore ") + String::FromInt(mode);
  if (stored == sum) {
    vtPrint(label + " Loaded");
  } else {
    vtPrint(label + " Checksum Invalid");
    for (int i = 0; i < ScoresPerList; ++i) {
      scores[ScoresPerList * mode + i] = 0;
      scores[LastTenOffset + ScoresPerList * mode + i] = 0;
    }
  }
  return position + ScoreFields;
}
