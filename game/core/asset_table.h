// The one table of the game's data files: image slots, sound slots, the
// bitmap font, the streamed tune, the default font, and from the music
// player's own list its tune images and instruments. The loaders read it;
// the data tests check the files in data/ against it. Plain data and tiny lookups, no game logic.
#pragma once

#include <string>
#include <vector>

#include "game/core/asset_slots.h"
#include "music/music_files.h"

// One image slot of the game object: the file is base name + resolution
// suffix + ".png", holding frameCount frames of frameWidth x frameHeight
// pixels at base size (times the resolution factor in the "-hd" variants).
struct VtAssetImageSlot {
  int slot;
  const char* name;
  int frameWidth;
  int frameHeight;
  int frameCount;
  int loaderStep;
  int flags;
};

// One sound-effect slot: the file "sfx/" + three-digit slot number + ".wav".
struct VtAssetSoundSlot {
  int slot;
  const char* file;
  int loaderStep;
};

namespace vt_assets {

// The loading screen's background (red, green, blue): the start-up figures
// tell the loader's frames from the menu's by it.
inline constexpr int LoaderBackground[3] = {40, 40, 80};

// Every image is loaded with the centre handle.
inline constexpr int CentreHandleFlag = 1;
// The badge sheet, which no game of Brakkel draws, also gets its texture only
// when first drawn (the image flag ImageTextureOnDraw): its file is read at
// its loader step like every other, but no texture is held for it.
inline constexpr int TextureOnDrawFlag = 131072;

inline constexpr VtAssetImageSlot ImageSlots[] = {
    {TilesSlot, "gfx", 32, 32, 64, 15, CentreHandleFlag},
    {BadgesSlot, "BadgesA", 64, 64, 64, 14, CentreHandleFlag | TextureOnDrawFlag},
    {FontSlot, "fonts/editundo", 16, 16, 128, 6, CentreHandleFlag},
    {TestCardSlot, "common/Testcard_Circle", 256, 256, 1, 5, CentreHandleFlag},
    {MakerLogoSlot, "common/DorvLogo", 256, 256, 1, 4, CentreHandleFlag},
    {PadSlot, "common/dpad", 32, 32, 16, 3, CentreHandleFlag},
    {ButtonsSlot, "common/Buttons", 64, 64, 16, 2, CentreHandleFlag},
    {ParticlesSlot, "parts", 8, 8, 256, 13, CentreHandleFlag},
    {IconsSlot, "common/icons", 32, 32, 16, 1, CentreHandleFlag},
    {TitleLogoSlot, "logo", 256, 128, 1, 12, CentreHandleFlag},
    {BackdropSlot, "menu", 256, 256, 4, 11, CentreHandleFlag},
};

inline constexpr VtAssetSoundSlot SoundSlots[] = {
    {BlipSound, "sfx/001.wav", 7},          {BounceSound, "sfx/003.wav", 16},  {SpikeSound, "sfx/005.wav", 17},
    {DeathSound, "sfx/006.wav", 18},        {ChainLostSound, "sfx/010.wav", 19}, {GemSound, "sfx/012.wav", 20},
    {AnswerJingleSound, "sfx/095.wav", 8},  {JingleSound, "sfx/096.wav", 1},   {ConfirmSound, "sfx/098.wav", 9},
    {MoveSound, "sfx/099.wav", 10},
};

// The bitmap font: advance and line height in virtual pixels.
inline constexpr int FontAdvance = 7;
inline constexpr int FontLineHeight = 10;
inline constexpr int FontFrameCount = 128;
inline constexpr int FontFirstChar = 32;

// The streamed play tune, read from "sfx/" + name + ".ogg".
inline constexpr const char* StreamedTune = "Zirevuvi";

// The context's default font: a strip of 96 cells, each with a one-pixel
// border left and right (image flag 2), for the codes 32 to 127.
inline constexpr const char* DefaultFontFile = "kessa_font.png";
inline constexpr int DefaultFontCells = 96;
inline constexpr int DefaultFontFlags = 2;

// The resolution factors and the file-name suffix of each: "" for 1, "-hd"
// for 2, "-hd2" for 4; any other factor is treated as 1.
inline constexpr int ResolutionFactors[] = {1, 2, 4};

}  // namespace vt_assets

// The resolution of images for a window of this size (device pixels): 1, 2
// ("-hd") or 4 ("-hd2") image pixels to a drawn pixel.
int vt_assets_HdFactor(int width, int height);

const char* vt_assets_ResolutionSuffix(int hdFactor);

// Lookups; null when the slot has no entry.
const VtAssetImageSlot* vt_assets_FindImageSlot(int slot);
const VtAssetSoundSlot* vt_assets_FindSoundSlot(int slot);

// File names, relative to the data folder.
std::string vt_assets_ImageFile(const VtAssetImageSlot& image, int hdFactor);
std::string vt_assets_SoundFile(int slot);  // "sfx/" + at least three digits + ".wav"
std::string vt_assets_StreamedTuneFile();

// Every file the game and the music player request at one resolution
// factor: the slot images in that resolution, the default font and the tune
// images (base size only), every sound effect, the streamed tune and every
// instrument sample.
std::vector<std::string> vt_assets_RequestedFiles(int hdFactor);
