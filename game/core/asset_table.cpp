/*
 * Maps slot numbers and resolution factors to data-file names by scanning the constant tables
 * declared in asset_table.h. The two lookups walk ImageSlots or SoundSlots in order and return a
 * pointer into that table, or null. Image names join a base name, the suffix from
 * vt_assets_ResolutionSuffix and ".png". vt_assets_RequestedFiles gathers every name the game and
 * the music player ask for at one factor, in a fixed order.
 */
#include "game/core/asset_table.h"

const char* vt_assets_ResolutionSuffix(int hdFactor) {
  if (hdFactor == 2) return "-hd";
  if (hdFactor == 4) return "-hd2";
  // Any other factor, 1 included, gets no suffix, so a factor of 3 loads the base files.
  return "";
}

const VtAssetImageSlot* vt_assets_FindImageSlot(int slot) {
  for (const VtAssetImageSlot& image : vt_assets::ImageSlots) {
    if (image.slot == slot) return &image;
  }
  return nullptr;
}

const VtAssetSoundSlot* vt_assets_FindSoundSlot(int slot) {
  for (const VtAssetSoundSlot& sound : vt_assets::SoundSlots) {
    if (sound.slot == slot) return &sound;
  }
  return nullptr;
}

std::string vt_assets_ImageFile(const VtAssetImageSlot& image, int hdFactor) {
  // For example, the tiles slot at factor 2 gives "gfx" + "-hd" + ".png" = "gfx-hd.png".
  return std::string(image.name) + vt_assets_ResolutionSuffix(hdFactor) + ".png";
}

std::string vt_assets_SoundFile(int slot) {
  std::string digits = std::to_string(slot);
  while (digits.size() < 3) digits = "0" + digits;
  // Slot 5 is padded to "005", giving "sfx/005.wav"; a four-digit slot keeps all its digits.
  return "sfx/" + digits + ".wav";
}

std::string vt_assets_StreamedTuneFile() { return std::string("sfx/") + vt_assets::StreamedTune + ".ogg"; }

std::vector<std::string> vt_assets_RequestedFiles(int hdFactor) {
  std::vector<std::string> files;
  for (const VtAssetImageSlot& image : vt_assets::ImageSlots) files.push_back(vt_assets_ImageFile(image, hdFactor));
  // The default font and the tune images are added at base size only, whatever hdFactor is.
  files.push_back(vt_assets::DefaultFontFile);
  for (int mode = vt_music_FirstTuneMode; mode <= vt_music_LastTuneMode; ++mode) files.push_back(vt_music_TuneFile(mode));
  for (const VtAssetSoundSlot& sound : vt_assets::SoundSlots) files.push_back(sound.file);
  files.push_back(vt_assets_StreamedTuneFile());
  // Drum samples are listed by kit, then by sample within the kit, both counted from 1.
  for (int kit = 1; kit <= vt_music_DrumKitCount; ++kit) {
    for (int sample = 1; sample <= vt_music_DrumKitSamples; ++sample) {
      files.push_back(vt_music_DrumSampleFile(kit, sample));
    }
  }
  for (int n = 1; n <= vt_music_LeadCount; ++n) files.push_back(vt_music_LeadFile(n));
  for (int n = 1; n <= vt_music_AccompanyCount; ++n) files.push_back(vt_music_AccompanyFile(n));
  for (int n = 1; n <= vt_music_BassCount; ++n) files.push_back(vt_music_BassFile(n));
  return files;
}
