// A whole headless game (real host, input and audio devices, the data files)
// settled on the main menu, with scripted keys and pointer, and a reader that
// turns the bitmap-text records of the draw list back into lines of text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/sim/headless_game.h"
#include "tests/game/game_test_support.h"
#include "input/key_codes.h"
#include "tests/game/draw_records.h"

namespace menutest {

// Key codes of the keyboard.
constexpr int KeyReturn = vt_keys::Enter;
constexpr int KeyEscape = vt_keys::Escape;
constexpr int KeyLeft = vt_keys::Left;
constexpr int KeyUp = vt_keys::Up;
constexpr int KeyRight = vt_keys::Right;
constexpr int KeyDown = vt_keys::Down;
constexpr int KeyN = vt_keys::LetterN;

// Draw record fields.
using vt_draw_record::Kind, vt_draw_record::X, vt_draw_record::Y, vt_draw_record::Width, vt_draw_record::Height,
    vt_draw_record::Frame, vt_draw_record::Alpha, vt_draw_record::Red, vt_draw_record::Green, vt_draw_record::Blue;

struct TextLine {
  std::string text;
  float x, y, size;
  float red, green, blue;
  float alpha;
};

class MenuGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gametest::UseNullAudioBackend(); }

  void SetUp() override { Start(640, 480); }

  // A new game in a window of the given size, loaded and on the menu with
  // its slide-in finished.
  void Start(int width, int height) {
    game.reset();
    game = std::make_unique<c_HeadlessGame>(width, height);
    game->FinishLoading();
    game->Frames(40);
  }

  c_MyApp& App() { return game->App(); }
  void Frames(int count) { game->Frames(count); }

  // A key pressed for one update and released for the next.
  void Press(int code) {
    game->KeyDown(code);
    Frames(1);
    game->KeyUp(code);
    Frames(1);
  }
  // A click held for one update, then released, at window pixels.
  void Tap(float x, float y) {
    game->MouseDown(x, y);
    Frames(1);
    game->MouseUp(x, y);
    Frames(1);
  }

  float At(int record, int field) { return DrawRecordAt(App(), record, field); }
  int Records() { return DrawRecordCount(App()); }

  // Records of an image slot (and frame, when given) in the current list.
  std::vector<int> ImageRecords(int slot, int frame = -1) {
    std::vector<int> found;
    for (int r = 0; r < Records(); ++r) {
      if (At(r, Kind) == static_cast<float>(slot) && (frame < 0 || At(r, Frame) == static_cast<float>(frame))) {
        found.push_back(r);
      }
    }
    return found;
  }

  // The texts of the current draw list, one entry per drawn line, rebuilt
  // from the glyph records: glyphs on one baseline with one size and colour
  // form a line, and gaps of whole advances become spaces.
  std::vector<TextLine> Texts() {
    const int font = App().fontSlot;
    const float advance = static_cast<float>(App().imageInfo[vt_image_info::Index(font, vt_image_info::GlyphAdvance)]);
    std::vector<int> glyphs;
    for (int r = 0; r < Records(); ++r) {
      if (At(r, Kind) == static_cast<float>(font)) glyphs.push_back(r);
    }
    std::vector<TextLine> lines;
    std::vector<bool> used(glyphs.size(), false);
    for (size_t i = 0; i < glyphs.size(); ++i) {
      if (used[i]) continue;
      const int first = glyphs[i];
      std::vector<int> members;
      for (size_t j = i; j < glyphs.size(); ++j) {
        const int r = glyphs[j];
        if (!used[j] && std::fabs(At(r, Y) - At(first, Y)) < 0.01f && At(r, Width) == At(first, Width) &&
            At(r, Red) == At(first, Red) && At(r, Green) == At(first, Green) && At(r, Blue) == At(first, Blue)) {
          used[j] = true;
          members.push_back(r);
        }
      }
      std::sort(members.begin(), members.end(), [&](int a, int b) { return At(a, X) < At(b, X); });
      const float size = At(first, Width);
      TextLine line{"",   At(members[0], X), At(first, Y),     size,
                    At(first, Red), At(first, Green), At(first, Blue), At(first, Alpha)};
      for (size_t m = 0; m < members.size(); ++m) {
        if (m > 0) {
          const int spaces = static_cast<int>(std::lround((At(members[m], X) - At(members[m - 1], X)) / (advance * size))) - 1;
          line.text.append(static_cast<size_t>(std::max(0, spaces)), ' ');
        }
        line.text.push_back(static_cast<char>(At(members[m], Frame) + 32));
      }
      lines.push_back(line);
    }
    return lines;
  }

  // The lines drawn in one colour, top to bottom.
  std::vector<std::string> TextsIn(float red, float green, float blue) {
    std::vector<TextLine> lines = Texts();
    std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) { return a.y < b.y; });
    std::vector<std::string> found;
    for (const TextLine& line : lines) {
      if (line.red == red && line.green == green && line.blue == blue) found.push_back(line.text);
    }
    return found;
  }

  bool Shows(const std::string& text) { return FindText(text).has_value(); }

  // The first drawn line with this text, or nothing.
  std::optional<TextLine> FindText(const std::string& text) {
    for (const TextLine& line : Texts()) {
      if (line.text == text) return line;
    }
    return std::nullopt;
  }

  // The state file of each test lives in its own temporary folder.
  gametest::TempWorkingFolder folder;
  std::unique_ptr<c_HeadlessGame> game;
};

}  // namespace menutest
