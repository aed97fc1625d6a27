// The one table of the game's data files: image slots, sound slots, the
// bitmap font, the streamed tune, the default font, and from the music
// player's own list its tune images and instruments. The loaders read it;
// the data tests check the files in data/ against it. Plain data and tiny lookups, no game logic.
#pragma once

#include <string>
#include <vector>

#include "music/music_files.h"

// One image slot of the game object: the file is base name + resolution
// suffix + ".png", holding frameCount frames of frameWidth x frameHeight
// pixels at base size (times the resolution factor in the "-hd" variants).
struct AssetImageSlot {
  int slot;
  const char* name;
  int frameWidth;
  int frameHeight;
  int frameCount;
  int loaderStep;
  int flags;
};

// One sound-effect slot: the file "sfx/" + three-digit slot number + ".wav".
struct AssetSoundSlot {
  int slot;
  const char* file;
  int loaderStep;
};

// Every image is loaded with the centre handle.
inline constexpr int vt_assets_CentreHandleFlag = 1;
// The badge sheet, which no game of Brakkel draws, also gets its texture only
// when first drawn (the image flag ImageTextureOnDraw): its file is read at
// its loader step like every other, but no texture is held for it.
inline constexpr int vt_assets_TextureOnDrawFlag = 131072;

// The image slots, by what they hold.
inline constexpr int vt_assets_TilesSlot = 1;  // the ball and the tower's cells
inline constexpr int vt_assets_BadgesSlot = 80;
inline constexpr int vt_assets_FontSlot = 90;
inline constexpr int vt_assets_TestCardSlot = 91;
inline constexpr int vt_assets_MakerLogoSlot = 93;
inline constexpr int vt_assets_PadSlot = 94;
inline constexpr int vt_assets_ButtonsSlot = 95;
inline constexpr int vt_assets_ParticlesSlot = 96;
inline constexpr int vt_assets_IconsSlot = 97;
inline constexpr int vt_assets_TitleLogoSlot = 98;
inline constexpr int vt_assets_BackdropSlot = 99;

inline constexpr AssetImageSlot vt_assets_ImageSlots[] = {
    {vt_assets_TilesSlot, "gfx", 32, 32, 64, 15, vt_assets_CentreHandleFlag},
    {vt_assets_BadgesSlot, "BadgesA", 64, 64, 64, 14, vt_assets_CentreHandleFlag | vt_assets_TextureOnDrawFlag},
    {vt_assets_FontSlot, "fonts/editundo", 16, 16, 128, 6, vt_assets_CentreHandleFlag},
    {vt_assets_TestCardSlot, "common/Testcard_Circle", 256, 256, 1, 5, vt_assets_CentreHandleFlag},
    {vt_assets_MakerLogoSlot, "common/DorvLogo", 256, 256, 1, 4, vt_assets_CentreHandleFlag},
    {vt_assets_PadSlot, "common/dpad", 32, 32, 16, 3, vt_assets_CentreHandleFlag},
    {vt_assets_ButtonsSlot, "common/Buttons", 64, 64, 16, 2, vt_assets_CentreHandleFlag},
    {vt_assets_ParticlesSlot, "parts", 8, 8, 256, 13, vt_assets_CentreHandleFlag},
    {vt_assets_IconsSlot, "common/icons", 32, 32, 16, 1, vt_assets_CentreHandleFlag},
    {vt_assets_TitleLogoSlot, "logo", 256, 128, 1, 12, vt_assets_CentreHandleFlag},
    {vt_assets_BackdropSlot, "menu", 256, 256, 4, 11, vt_assets_CentreHandleFlag},
};

// The sound slots the game plays, by what they are for.
inline constexpr int vt_assets_BounceSound = 3;
inline constexpr int vt_assets_SpikeSound = 5;
inline constexpr int vt_assets_DeathSound = 6;
inline constexpr int vt_assets_ChainLostSound = 10;
inline constexpr int vt_assets_GemSound = 12;
inline constexpr int vt_assets_JingleSound = 96;   // the maker's logo
inline constexpr int vt_assets_ConfirmSound = 98;  // start a game, open a box, change an option
inline constexpr int vt_assets_MoveSound = 99;     // cursor moves, boxes open and close

inline constexpr AssetSoundSlot vt_assets_SoundSlots[] = {
    {1, "sfx/001.wav", 7},   {3, "sfx/003.wav", 16},  {5, "sfx/005.wav", 17},  {6, "sfx/006.wav", 18},
    {10, "sfx/010.wav", 19}, {12, "sfx/012.wav", 20}, {95, "sfx/095.wav", 8},  {96, "sfx/096.wav", 1},
    {98, "sfx/098.wav", 9},  {99, "sfx/099.wav", 10},
};

// The bitmap font: advance and line height in virtual pixels.
inline constexpr int vt_assets_FontAdvance = 7;
inline constexpr int vt_assets_FontLineHeight = 10;
inline constexpr int vt_assets_FontFrameCount = 128;
inline constexpr int vt_assets_FontFirstChar = 32;

// The streamed play tune, read from "sfx/" + name + ".ogg".
inline constexpr const char* vt_assets_StreamedTune = "Zirevuvi";

// The context's default font: a strip of 96 cells, each with a one-pixel
// border left and right (image flag 2), for the codes 32 to 127.
inline constexpr const char* vt_assets_DefaultFontFile = "kessa_font.png";
inline constexpr int vt_assets_DefaultFontCells = 96;
inline constexpr int vt_assets_DefaultFontFlags = 2;

// The resolution factors and the file-name suffix of each: "" for 1, "-hd"
// for 2, "-hd2" for 4; any other factor is treated as 1.
inline constexpr int vt_assets_ResolutionFactors[] = {1, 2, 4};
const char* vt_assets_ResolutionSuffix(int hdFactor);

// Lookups; null when the slot has no entry.
const AssetImageSlot* vt_assets_FindImageSlot(int slot);
const AssetSoundSlot* vt_assets_FindSoundSlot(int slot);

// File names, relative to the data folder.
std::string vt_assets_ImageFile(const AssetImageSlot& image, int hdFactor);
std::string vt_assets_SoundFile(int slot);  // "sfx/" + at least three digits + ".wav"
std::string vt_assets_StreamedTuneFile();

// Every file the game and the music player request at one resolution
// factor: the slot images in that resolution, the default font and the tune
// images (base size only), every sound effect, the streamed tune and every
// instrument sample.
std::vector<std::string> vt_assets_RequestedFiles(int hdFactor);
