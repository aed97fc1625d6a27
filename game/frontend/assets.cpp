// Staged loading of the images and sounds of the asset table, one loader
// step per update behind a spinning loading screen, at a resolution chosen
// from the window size; and the two screen loaders that start a game and
// record its score.

#include <algorithm>
#include <cmath>

#include "audio/sound.h"
#include "game/core/angles.h"
#include "game/core/game_modes.h"
#include "game/core/image_info.h"
#include "game/core/my_app.h"
#include "game/core/settings.h"
#include "game/core/asset_table.h"
#include "graphics/image.h"
#include "host/app.h"
#include "music/zelk_player.h"

static_assert(vt_assets::CentreHandleFlag == c_Image::ImageCentreHandle);
static_assert(vt_assets::TextureOnDrawFlag == c_Image::ImageTextureOnDraw);

namespace {

// Window sizes (either side, device pixels) above which the "-hd" and
// "-hd2" images are used.
constexpr int HdThreshold = 630;
constexpr int Hd2Threshold = 1230;

// Level variants of the game modes whose towers never change.
constexpr int FixedVariantMode1 = 1;
constexpr int FixedVariantMode2 = 37171;

// The seed and tempo every game's procedural tune starts with.
constexpr int TuneSeed = 37171650;
constexpr int TuneTempo = 100;

constexpr int LastLoaderStep() {
  int last = 0;
  for (const VtAssetImageSlot& image : vt_assets::ImageSlots) last = std::max(last, image.loaderStep);
  for (const VtAssetSoundSlot& sound : vt_assets::SoundSlots) last = std::max(last, sound.loaderStep);
  return last;
}

}  // namespace

int vt_assets_HdFactor(int width, int height) {
  if (width > Hd2Threshold || height > Hd2Threshold) return 4;
  if (width > HdThreshold || height > HdThreshold) return 2;
  return 1;
}

int c_MyApp::p_ChooseResolution() {
  hdFactor = vt_assets_HdFactor(vt_graphics_DeviceWidth(), vt_graphics_DeviceHeight());
  imageDrawScale = 1.0f / static_cast<float>(hdFactor);
  return 0;
}

int c_MyApp::p_LoadImg(int slot, const String& name, int frameWidth, int frameHeight, int frameCount, int flags) {
  if (slot < 0 || slot >= ImageSlots) return 0;
  delete images[slot];
  images[slot] = nullptr;
  const String file = name + vt_assets_ResolutionSuffix(hdFactor) + ".png";
  images[slot] = vt_graphics_LoadImage2(file, frameWidth * hdFactor, frameHeight * hdFactor, frameCount, flags);
  // The sizes are recorded even when the file is missing, so buttons keep their hit boxes.
  imageInfo[vt_image_info::Index(slot, vt_image_info::FrameWidth)] = frameWidth * hdFactor;
  imageInfo[vt_image_info::Index(slot, vt_image_info::FrameHeight)] = frameHeight * hdFactor;
  imageInfo[vt_image_info::Index(slot, vt_image_info::FrameCount)] = frameCount;
  return 0;
}

int c_MyApp::p_LoadFont(int slot, const String& name, int advance, int lineHeight) {
  if (slot < 0 || slot >= ImageSlots) return 0;
  const VtAssetImageSlot* entry = vt_assets_FindImageSlot(slot);
  const int cell = entry ? entry->frameWidth : 16;
  p_LoadImg(slot, name, cell, cell, vt_assets::FontFrameCount, vt_assets::CentreHandleFlag);
  // A font slot records its advance and line height in virtual pixels instead.
  imageInfo[vt_image_info::Index(slot, vt_image_info::GlyphAdvance)] = advance;
  imageInfo[vt_image_info::Index(slot, vt_image_info::LineHeight)] = lineHeight;
  imageInfo[vt_image_info::Index(slot, vt_image_info::FrameCount)] = vt_assets::FontFrameCount;
  fontSlot = slot;
  return 0;
}

namespace {
// Loads one image slot of the table, the font through its own loader.
void LoadTableImage(c_MyApp& app, const VtAssetImageSlot& image) {
  if (image.slot == vt_assets::FontSlot) {
    app.p_LoadFont(image.slot, String(image.name), vt_assets::FontAdvance, vt_assets::FontLineHeight);
  } else {
    app.p_LoadImg(image.slot, String(image.name), image.frameWidth, image.frameHeight, image.frameCount,
                  image.flags);
  }
}
}  // namespace

int c_MyApp::p_Reload() {
  clsRed = clsGreen = clsBlue = 0;
  clsAlpha = 1;
  p_ChooseResolution();
  LoadTableImage(*this, *vt_assets_FindImageSlot(vt_assets::MakerLogoSlot));
  LoadTableImage(*this, *vt_assets_FindImageSlot(vt_assets::FontSlot));
  loaderStep = 1;
  return 0;
}

int c_MyApp::p_Loader() {
  p_ChooseResolution();
  const int step = loaderStep;
  if (step >= 1 && step <= LastLoaderStep()) {
    for (const VtAssetImageSlot& image : vt_assets::ImageSlots) {
      if (image.loaderStep != step) continue;
      LoadTableImage(*this, image);
      // The maker's logo, drawn on the loading screen, plays the jingle once.
      if (image.slot == vt_assets::MakerLogoSlot && logoSoundPlayed == 0) {
        p_PlaySFX(vt_assets::JingleSound, 1, 1, 0);
        logoSoundPlayed = 1;
      }
    }
    for (const VtAssetSoundSlot& sound : vt_assets::SoundSlots) {
      if (sound.loaderStep == step) p_LoadSFX(sound.slot);
    }
    if (step == LastLoaderStep()) p_PrepareTune();
    ++loaderStep;
  } else {
    loaderStep = 0;
  }
  p_WaitStart(1);
  return 0;
}

int c_MyApp::p_WaitStart(int style) {
  const float w = vt_Brakkel_jscrw, h = vt_Brakkel_jscrh;
  const float m = static_cast<float>(static_cast<int>(std::min(w, h)));
  const int angle = spinAngle;
  using vt_assets::LoaderBackground;
  p_CLS2D(LoaderBackground[0], LoaderBackground[1], LoaderBackground[2], 1);
  spinAngle += 16;

  // Two rings of eleven dots, opposite each other, fading in along their length.
  auto ring = [&](float grey, int startAngle) {
    for (int j = 0; j <= 10; ++j) {
      const double phi = (angle + startAngle + 16 * j) * vt_angles_DegreesToRadians;
      p_SetCol(grey, grey, grey, static_cast<float>(j) / 10);
      p_Oval(static_cast<float>(w / 2 + std::sin(phi) * m * 0.25), static_cast<float>(h / 2 - std::cos(phi) * m * 0.25),
             8, 8);
    }
  };
  ring(250, 196);
  p_SetCol(255, 255, 0, 0.8f);
  p_Oval(w / 2, h / 2, m * 0.3f, m * 0.3f);
  p_SetCol(250, 160, 60, 0.7f);
  p_Rect(0, h * 0.4f, w, h * 0.2f);
  p_SetSize(1);
  p_SetCol(255, 255, 255, 1);
  p_DrawImg(vt_assets::MakerLogoSlot, w * 0.5f, h * 0.48f, 0);
  ring(50, 16);
  return 0;
}

int c_MyApp::m_LevelVariant(int mode, int clockMillis) {
  switch (mode) {
    case 1:
      return FixedVariantMode1;
    case 2:
      return FixedVariantMode2;
    default:
      return clockMillis;
  }
}

int c_MyApp::p_LoadGame() {
  paused = 0;
  score = 0;
  dead = 0;
  gameOverTimer = 0;
  screen = ScreenPlay;
  cameraX = cameraY = cameraTargetX = cameraTargetY = 0;
  p_ResetStars(100);
  particleMax = 250;
  for (int s = 0; s <= particleMax; ++s) particles[10 * s] = 0;
  for (int i = 0; i < 500; ++i) player[i] = 0;
  for (int k = 1; k <= 4; ++k) {
    // The four background balls.
    player[100 * k] = 1;
    player[100 * k + 1] = 128;
    player[100 * k + 2] = static_cast<float>(k) * vt_Brakkel_jscrh / 5;
  }
  level = 1;
  levelVariant = m_LevelVariant(gameMode, p_GameClock());
  p_BuildLevel();
  if (vt_Brakkel_HasMusic == 1 && vt_modes_Exists(gameMode)) {
    music->p_Zelk_StartTune(String(vt_music_TuneNames[gameMode]), TuneSeed, TuneTempo);
  }
  return 0;
}

int c_MyApp::p_LoadMenu() {
  if (vt_modes_Exists(gameMode)) p_EnterScore(gameMode, score);
  p_Save();
  return 0;
}
