// The music player's tune images decoded cell by cell with the player's
// rule: every track has real parts, every note is one the instruments can
// play, and no pattern switch leads outside the tune.
#include <gtest/gtest.h>

#include <set>

#include "tests/data/data_reading.h"
#include "game/core/asset_table.h"

namespace {

struct Cell {
  int note, volume, effect, parameter;
};

// The cell of column c, row y of track t in pattern k: (blue x alpha / 255) / 8.
Cell Read(const DecodedImage& image, int k, int t, int y) {
  int values[4];
  for (int c = 0; c < 4; ++c) {
    const unsigned char* p = image.At((k % 8) * 64 + t * 8 + c, (k / 8) * 64 + y);
    values[c] = (p[2] * p[3] / 255) / 8;
  }
  return {values[0], values[1], values[2], values[3]};
}

TEST(TuneImages, EveryTrackPlaysNotesItsInstrumentsHave) {
  const std::set<int> drumNotes = {13, 15, 17, 18, 20, 22, 24, 25};
  for (int mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(vt_music_TuneNames[mode]);
    DecodedImage image = ReadImage(vt_music_TuneFile(mode));
    ASSERT_TRUE(image.ok);
    for (int t = 0; t < 5; ++t) {
      // The player picks any pattern from 0 to the last one holding a cell.
      int lastPattern = 0;
      for (int k = 0; k < 63; ++k) {
        for (int y = 0; y < 64; ++y) {
          Cell c = Read(image, k, t, y);
          if (c.note || c.volume || c.effect || c.parameter) lastPattern = k;
        }
      }
      for (int k = 0; k <= lastPattern; ++k) {
        int notes = 0;
        for (int y = 0; y < 64; ++y) {
          Cell c = Read(image, k, t, y);
          if (c.note) ++notes;
          if (c.note && t < 2) {
            EXPECT_TRUE(drumNotes.count(c.note)) << "track " << t << " pattern " << k;
          }
          EXPECT_LE(c.volume, 31);
          // A pattern switch never leaves the decoded patterns.
          if (c.effect == 27) {
            EXPECT_TRUE((c.parameter == 1 && k < 62) || (c.parameter == 2 && k > 0));
          }
        }
        EXPECT_GE(notes, 4) << "track " << t << " pattern " << k << " is nearly silent";
      }
    }
  }
}

}  // namespace
