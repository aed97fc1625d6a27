// Settings, score lists and badge flags kept in the host's saved state: one
// text of 98 "|"-terminated decimal fields in three kinds of checksummed
// blocks. A block whose checksum fails is reset to its defaults.
//
// Several copies of the game may share one state file. A save locks the
// file's folder, and when the file is no longer what this copy last read or
// wrote, another copy has saved since: the games this copy finished since
// then go on top of the lists in the file instead of replacing them.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/core/my_app.h"
#include "game/core/settings.h"
#include "host/app.h"
#include "base/errors.h"
#include "base/game_folders.h"
#include "base/state_file.h"

namespace {

constexpr int BadgeWords = 8;
constexpr int ScoreModes = c_MyApp::ScoreModes;
constexpr int ScoresPerList = c_MyApp::ScoresPerList;
constexpr int LastTenOffset = ScoreModes * ScoresPerList;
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

}  // namespace

// What a saved text holds, block by block, before anything is restored.
struct VtSavedState {
  enum class BlockRead { Missing, Valid, Damaged };
  BlockRead settingsBlock = BlockRead::Missing;
  std::array<int, c_MyApp::SettingCount> settings{};
  BlockRead badgeBlock = BlockRead::Missing;
  std::array<uint32_t, BadgeWords> badgeWords{};
  std::array<BlockRead, ScoreModes> scoreBlocks{};
  std::array<int, 2 * LastTenOffset> scores{};  // laid out as the first part of c_MyApp::scores

  // Whether badge b's flag is set in the badge words (32 flags a word).
  bool Badge(int b) const { return ((badgeWords[b / 32] >> (b % 32)) & 1u) != 0; }
};

namespace {

using BlockRead = VtSavedState::BlockRead;

BlockRead Checked(uint32_t stored, uint32_t sum) { return stored == sum ? BlockRead::Valid : BlockRead::Damaged; }

// A block is read only when its last field exists; a missing block leaves
// the position where it was.
VtSavedState ParseState(const String& text) {
  const FieldReader fields(text);
  VtSavedState saved;
  int position = 0;
  if (fields.Count() >= SettingsFields) {
    uint32_t sum = 0;
    for (int k = 0; k < c_MyApp::SettingCount; ++k) {
      saved.settings[k] = fields.Read(k);
      sum += static_cast<uint32_t>(k) * static_cast<uint32_t>(saved.settings[k]);
    }
    saved.settingsBlock = Checked(static_cast<uint32_t>(fields.Read(c_MyApp::SettingCount)), sum);
    position = SettingsFields;
  }
  if (position + BadgeWords < fields.Count()) {
    uint32_t sum = 0;
    for (int l = 0; l < BadgeWords; ++l) sum += saved.badgeWords[l] = static_cast<uint32_t>(fields.Read(position + l));
    saved.badgeBlock = Checked(static_cast<uint32_t>(fields.Read(position + BadgeWords)), sum);
    position += BadgeFields;
  }
  for (int mode = 0; mode < ScoreModes && position + 2 * ScoresPerList < fields.Count(); ++mode) {
    uint32_t sum = 0;
    for (int i = 0; i < ScoresPerList; ++i) {
      const int best = saved.scores[ScoresPerList * mode + i] = fields.Read(position + 2 * i);
      const int last = saved.scores[LastTenOffset + ScoresPerList * mode + i] = fields.Read(position + 2 * i + 1);
      sum += BestWeight(i) * static_cast<uint32_t>(best) + LastWeight(mode, i) * static_cast<uint32_t>(last);
    }
    saved.scoreBlocks[mode] = Checked(static_cast<uint32_t>(fields.Read(position + 2 * ScoresPerList)), sum);
    position += ScoreFields;
  }
  return saved;
}

using ScoreList = std::span<int, ScoresPerList>;

void CopyList(ScoreList from, ScoreList to) { std::copy(from.begin(), from.end(), to.begin()); }

// The best ten of a mode, or its last ten, within an array laid out as
// c_MyApp::scores.
template <class Scores>
ScoreList BestTen(Scores& scores, int mode) {
  return ScoreList(&scores[ScoresPerList * mode], ScoresPerList);
}
template <class Scores>
ScoreList LastTen(Scores& scores, int mode) {
  return ScoreList(&scores[LastTenOffset + ScoresPerList * mode], ScoresPerList);
}

// A score equal to an entry goes below it; 0 never enters the best ten.
void EnterBest(ScoreList best, int score) {
  const auto rank = std::find_if(best.begin(), best.end(), [&](int entry) { return entry < score; });
  if (rank == best.end()) return;
  std::move_backward(rank, best.end() - 1, best.end());
  *rank = score;
}

void EnterLast(ScoreList last, int score) {
  std::move_backward(last.begin(), last.end() - 1, last.end());
  last.front() = score;
}

// The entries of `now` that `before` does not hold (as many times as they
// are missing): the scores that entered a best ten since `before`.
std::vector<int> EnteredSince(ScoreList now, ScoreList before) {
  std::vector<int> remaining(before.begin(), before.end()), entered;
  for (const int score : now) {
    const auto same = std::find(remaining.begin(), remaining.end(), score);
    if (same == remaining.end()) {
      entered.push_back(score);
    } else {
      remaining.erase(same);
    }
  }
  return entered;
}

// This copy's lists of one mode merged into those of the file: the best ten
// of both, and this copy's `unsaved` latest games on the file's last ten.
void MergeScores(ScoreList best, ScoreList last, ScoreList savedBest, int unsaved, ScoreList diskBest,
                 ScoreList diskLast) {
  const std::vector<int> entered = EnteredSince(best, savedBest);
  std::copy(diskBest.begin(), diskBest.end(), best.begin());
  for (const int score : entered) EnterBest(best, score);
  std::copy(diskLast.begin(), diskLast.end() - unsaved, last.begin() + unsaved);
}

}  // namespace

int c_MyApp::p_Save() {
  if (p_Replaying()) return 0;  // watching a replay leaves the player's progress alone
  const VtFolderLock lock = vt_folders_LockStateFolder();
  // Under the lock no other save is running: a temporary file is a leftover.
  if (lock.Held()) vt_files_RemoveLeftovers({vt_folders_InUse().stateFile});
  const String onDisk = vt_app_LoadState();
  if (onDisk != savedState) p_MergeSaved(onDisk);
  const String state = p_StateText();
  if (vt_Brakkel_DebugMode == 1) vtPrint(state);
  const int result = vt_app_SaveState(state);
  if (result == 0) p_RememberSaved(state);
  return result;
}

String c_MyApp::p_StateText() {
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
  return String(text);
}

// Settings stay this copy's own; a badge flag any copy saved stays set; a
// mode whose block in the file is missing or damaged keeps this copy's lists.
void c_MyApp::p_MergeSaved(const String& onDisk) {
  VtSavedState disk = ParseState(onDisk);
  if (disk.badgeBlock == BlockRead::Valid) {
    for (int b = 0; b < BadgeCount; ++b) badgeEarned[b] |= disk.Badge(b) ? 1 : 0;
  }
  for (int mode = 0; mode < ScoreModes; ++mode) {
    if (disk.scoreBlocks[mode] != BlockRead::Valid) {
      CopyList(BestTen(scores, mode), BestTen(savedScores, mode));
      CopyList(LastTen(scores, mode), LastTen(savedScores, mode));
      unsavedGames[mode] = 0;
      continue;
    }
    MergeScores(BestTen(scores, mode), LastTen(scores, mode), BestTen(savedScores, mode), unsavedGames[mode],
                BestTen(disk.scores, mode), LastTen(disk.scores, mode));
    CopyList(BestTen(disk.scores, mode), BestTen(savedScores, mode));
    CopyList(LastTen(disk.scores, mode), LastTen(savedScores, mode));
  }
  savedState = onDisk;
}

void c_MyApp::p_RememberSaved(const String& text) {
  savedState = text;
  std::copy(scores.begin(), scores.begin() + savedScores.size(), savedScores.begin());
  unsavedGames.fill(0);
}

void c_MyApp::p_EnterScore(int mode, int score) {
  EnterBest(BestTen(scores, mode - 1), score);
  EnterLast(LastTen(scores, mode - 1), score);
  unsavedGames[mode - 1] = std::min(unsavedGames[mode - 1] + 1, ScoresPerList);
  ++gamesEntered[mode - 1];
}

// Back to what the store held (a damaged or missing block as empty lists)
// with this copy's games since then unsaved, then the store's text taken in.
bool c_MyApp::p_TakeInStored(const String& base, std::span<const int, ScoreModes> unstored, const String& stored) {
  VtSavedState held = ParseState(base);
  bool pending = false;
  for (int mode = 0; mode < ScoreModes; ++mode) {
    const bool valid = held.scoreBlocks[mode] == BlockRead::Valid;
    for (const auto& list : {BestTen(held.scores, mode), LastTen(held.scores, mode)}) {
      const auto at = list.data() - held.scores.data();
      std::copy(list.begin(), list.end(), savedScores.begin() + at);
      if (!valid) std::fill_n(savedScores.begin() + at, ScoresPerList, 0);
    }
    unsavedGames[mode] = std::clamp(unstored[mode], 0, ScoresPerList);
    pending = pending || unsavedGames[mode] > 0;
  }
  savedState = base;
  p_MergeSaved(stored);
  return pending;
}

int c_MyApp::p_Load() {
  const String state = vt_app_LoadState();
  if (vt_Brakkel_DebugMode == 1) vtPrint(state);
  const VtSavedState saved = ParseState(state);
  p_LoadSettings(saved);
  p_KeepPadUsable();
  p_LoadBadges(saved);
  for (int mode = 0; mode < ScoreModes; ++mode) p_LoadScores(saved, mode);
  p_RememberSaved(state);
  return 0;
}

void c_MyApp::p_LoadSettings(const VtSavedState& saved) {
  if (saved.settingsBlock == BlockRead::Missing) return;
  std::copy(saved.settings.begin(), saved.settings.end(), settings.begin());
  if (saved.settingsBlock == BlockRead::Valid) {
    vtPrint("Settings Loaded");
  } else {
    vtPrint("Settings Checksum Invalid");
    for (int k = 0; k < SettingCount; ++k) settings[k] = 0;
    settings[vt_settings::SoundMode] = vt_settings::EffectsAndMusic;
  }
}

void c_MyApp::p_KeepPadUsable() {
  if (settings[vt_settings::PadX] <= 63) settings[vt_settings::PadX] = 64;
  if (settings[vt_settings::PadY] <= 63) settings[vt_settings::PadY] = 64;
  if (settings[vt_settings::PadSize] <= 7) settings[vt_settings::PadSize] = 10;
  if (settings[vt_settings::Overscan] <= 0) settings[vt_settings::Overscan] = 64;
  settings[vt_settings::Overscan] = 1;
  vt_Brakkel_overscan = 0;
}

void c_MyApp::p_LoadBadges(const VtSavedState& saved) {
  if (saved.badgeBlock == BlockRead::Missing) return;
  if (saved.badgeBlock == BlockRead::Valid) {
    vtPrint("Badges Loaded");
  } else {
    vtPrint("Badge Checksum Invalid");
  }
  for (int b = 0; b < BadgeCount; ++b) {
    const bool set = saved.badgeBlock == BlockRead::Valid && saved.Badge(b);
    badgeEarned[b] = set ? 1 : 0;
  }
}

void c_MyApp::p_LoadScores(const VtSavedState& saved, int mode) {
  if (saved.scoreBlocks[mode] == BlockRead::Missing) return;
  const String label = String("Highscore ") + String::FromInt(mode);
  const bool valid = saved.scoreBlocks[mode] == BlockRead::Valid;
  vtPrint(label + (valid ? " Loaded" : " Checksum Invalid"));
  for (int i = 0; i < ScoresPerList; ++i) {
    for (const int at : {ScoresPerList * mode + i, LastTenOffset + ScoresPerList * mode + i}) {
      scores[at] = valid ? saved.scores[at] : 0;
    }
  }
}
