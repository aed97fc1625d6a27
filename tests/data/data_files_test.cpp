// The committed data folder against the asset table: every file the game
// and the music player ask for exists, decodes with the game's own readers
// and is large enough for its frames at every resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/data/data_reading.h"
#include "game/core/asset_table.h"

namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// How many frames of fw x fh the grid loader finds in an image, read left
// to right and top to bottom.
int GridFrames(int width, int height, int fw, int fh) {
  if (fw > width || fh > height) return 0;
  return (width / fw) * (height / fh);
}

TEST(DataFiles, EveryRequestedFileExistsAndDecodesWithTheGameReaders) {
  std::set<std::string> checked;
  for (int factor : vt_assets::ResolutionFactors) {
    for (const std::string& file : vt_assets_RequestedFiles(factor)) {
      if (!checked.insert(file).second) continue;
      SCOPED_TRACE(file);
      ASSERT_TRUE(std::filesystem::is_regular_file(DataPath(file)));
      if (EndsWith(file, ".png")) {
        DecodedImage image = ReadImage(file);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(image.bytesPerPixel, 4);
      } else {
        DecodedSound sound = ReadSound(file);
        ASSERT_TRUE(sound.ok);
        EXPECT_EQ(sound.format, 2);
        EXPECT_GT(sound.frames, 0);
        EXPECT_TRUE(sound.channels == 1 || sound.channels == 2);
      }
    }
  }
  // Base, "-hd" and "-hd2" variants of each slot image, the default font,
  // three tune images, the effects, the tune and the instrument samples.
  const size_t instruments = vt_music_DrumKitCount * vt_music_DrumKitSamples + vt_music_LeadCount +
                             vt_music_AccompanyCount + vt_music_BassCount;
  EXPECT_EQ(instruments, 42u);
  EXPECT_EQ(checked.size(),
            std::size(vt_assets::ImageSlots) * 3 + 1 + 3 + std::size(vt_assets::SoundSlots) + 1 + instruments);
}

TEST(DataFiles, SlotImagesHoldTheirFramesAtEachResolution) {
  for (const VtAssetImageSlot& slot : vt_assets::ImageSlots) {
    for (int factor : vt_assets::ResolutionFactors) {
      std::string file = vt_assets_ImageFile(slot, factor);
      SCOPED_TRACE(file);
      DecodedImage image = ReadImage(file);
      ASSERT_TRUE(image.ok);
      int fw = slot.frameWidth * factor, fh = slot.frameHeight * factor;
      EXPECT_GE(GridFrames(image.width, image.height, fw, fh), slot.frameCount);
      // Drawn for the size, not stretched: the base image scaled by the
      // factor has exactly this size.
      DecodedImage base = ReadImage(vt_assets_ImageFile(slot, 1));
      EXPECT_EQ(image.width, base.width * factor);
      EXPECT_EQ(image.height, base.height * factor);
    }
  }
}

TEST(DataFiles, DefaultFontAndTuneImagesHaveTheirLayouts) {
  DecodedImage font = ReadImage(vt_assets::DefaultFontFile);
  ASSERT_TRUE(font.ok);
  // 96 equal cells, each with room for a glyph between its two borders.
  EXPECT_EQ(font.width % vt_assets::DefaultFontCells, 0);
  EXPECT_GE(font.width / vt_assets::DefaultFontCells, 3);
  for (int cell = 0; cell < vt_assets::DefaultFontCells; ++cell) {
    int left = cell * (font.width / vt_assets::DefaultFontCells), right = left + font.width / 96 - 1;
    for (int y = 0; y < font.height; ++y) {
      EXPECT_EQ(font.Alpha(left, y), 0) << "border of cell " << cell;
      EXPECT_EQ(font.Alpha(right, y), 0) << "border of cell " << cell;
    }
  }
  for (int mode = 1; mode <= 3; ++mode) {
    DecodedImage tune = ReadImage(vt_music_TuneFile(mode));
    ASSERT_TRUE(tune.ok);
    EXPECT_GE(GridFrames(tune.width, tune.height, vt_music_TuneFrameSize, vt_music_TuneFrameSize),
              vt_music_TuneFrameCount);
  }
}

TEST(DataFiles, AssetTableNamesFollowTheFileRules) {
  for (const VtAssetSoundSlot& sound : vt_assets::SoundSlots) {
    EXPECT_EQ(vt_assets_SoundFile(sound.slot), sound.file);
    EXPECT_EQ(vt_assets_FindSoundSlot(sound.slot), &sound);
  }
  EXPECT_EQ(vt_assets_SoundFile(7), "sfx/007.wav");
  EXPECT_EQ(vt_assets_SoundFile(120), "sfx/120.wav");
  const VtAssetImageSlot* icons = vt_assets_FindImageSlot(97);
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(vt_assets_ImageFile(*icons, 1), "common/icons.png");
  EXPECT_EQ(vt_assets_ImageFile(*icons, 2), "common/icons-hd.png");
  EXPECT_EQ(vt_assets_ImageFile(*icons, 4), "common/icons-hd2.png");
  EXPECT_EQ(vt_assets_FindImageSlot(2), nullptr);
  EXPECT_EQ(vt_assets_StreamedTuneFile(), "sfx/Zirevuvi.ogg");
  EXPECT_EQ(vt_music_TuneFile(2), "tunes/Retro/Dunrake.png");
  EXPECT_EQ(vt_music_TuneFile(0), "");
  EXPECT_EQ(vt_music_DrumSampleFile(3, 5), "inst/d3-5.wav");
  EXPECT_EQ(vt_music_AccompanyFile(2), "inst/accompany2.wav");
  // Base size only for the default font and the tune images.
  for (int factor : vt_assets::ResolutionFactors) {
    std::vector<std::string> files = vt_assets_RequestedFiles(factor);
    EXPECT_EQ(std::count(files.begin(), files.end(), "kessa_font.png"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "tunes/Pelmora/Tune_12.png"), 1);
  }
}

}  // namespace
