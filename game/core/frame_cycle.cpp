// The application object's construction and its host callbacks. The update
// reads input, runs the current screen (which fills the draw list) or the
// loader; the render fits the virtual screen to the device and draws the
// draw list of the latest update.

#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/sound.h"
#include "game/core/actions.h"
#include "game/core/asset_slots.h"
#include "game/core/draw_record.h"
#include "game/core/image_info.h"
#include "game/core/my_app.h"
#include "game/core/replay.h"
#include "game/core/replay_hooks.h"
#include "game/core/settings.h"
#include "graphics/image.h"
#include "host/app.h"
#include "base/errors.h"
#include "input/input_device.h"
#include "input/key_codes.h"
#include "music/zelk_player.h"

namespace {

constexpr int UpdatesPerSecond = 60;
constexpr int SuspendedUpdatesPerSecond = 5;
// The music player's voices play on the channels just below this one.
constexpr int MusicBaseChannel = 32;

// Truncation toward zero that stays defined for values no int can hold
// (a scale of 0 before the first render gives infinities).
int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Moves a box animation one step toward fully open while open, toward 0 while closed.
void StepAnimation(int& anim, int open) {
  if (open == 1) {
    if (anim < c_MyApp::BoxAnimationSteps) ++anim;
  } else if (anim > 0) {
    --anim;
  }
}

// The vertical overscan margin: the horizontal one scaled by the aspect.
float VerticalOverscan() {
  const int width = vt_graphics_DeviceWidth();
  if (width <= 0) return 0;
  return vt_Brakkel_overscan * static_cast<float>(vt_graphics_DeviceHeight()) / static_cast<float>(width);
}

}  // namespace

c_MyApp::c_MyApp()
    : drawList(DrawListSize),
      images(ImageSlots),
      imageInfo(ImageSlots * vt_image_info::FieldCount),
      touchDown(TouchCount),
      touchX(TouchCount),
      touchY(TouchCount),
      sounds(SoundSlots),
      sfxChannels(SfxChannelCount),
      scores(ScoreCount),
      badgeEarned(BadgeCount),
      badgeQueue(BadgeQueueSize),
      badgeQueueTimer(BadgeQueueSize),
      cells(CellCount),
      player(PlayerSize),
      trail(TrailSize),
      stars(StarFloats),
      particles(ParticleFloats) {
  music = (new c_ZelkPlayer)->m_new();
  replay = vt_replay_NewSession();
}

c_MyApp::~c_MyApp() {
  for (c_Image* image : images) delete image;
  for (c_Sound* sound : sounds) delete sound;
  delete music;
  delete replay;
}

c_MyApp* c_MyApp::m_new() {
  c_App::m_new();
  return this;
}

int c_MyApp::p_OnCreate() {
  if (vt_Brakkel_isOuya == 1) vt_Brakkel_overscan = 64;
  // Matches the window the host opened at start-up.
  fullScreen = VtLoopGame::_loopGame && VtLoopGame::_loopGame->StartsFullScreen() ? 1 : 0;
  logoSoundPlayed = 0;
  screen = ScreenMenu;
  vt_app_SetUpdateRate(UpdatesPerSecond);
  lastDeviceWidth = vt_graphics_DeviceWidth();
  lastDeviceHeight = vt_graphics_DeviceHeight();
  if (vt_Brakkel_HasMusic == 1) {
    music->p_Zelk_Init(MusicBaseChannel, vt_music_DrumKitCount, vt_music_LeadCount, vt_music_AccompanyCount,
                       vt_music_BassCount);
  }
  accelZeroX = accelZeroY = 0;
  p_Reload();
  gameMode = 2;
  menuSlide = -32;
  paused = 0;
  pauseOpen = -1;
  pauseY = -64;
  for (int i = 0; i < vt_actions::VirtualHoldCount; ++i) virtualKeys[i] = 0;
  for (int i = 0; i < SettingCount; ++i) settings[i] = 0;
  for (int i = 0; i < 31; ++i) scores[i] = 0;
  settings[vt_settings::SoundMode] = vt_settings::EffectsAndMusic;
  p_Load();
  for (int i = 0; i < SfxChannelCount; ++i) sfxChannels[i] = i;
  return 0;
}

int c_MyApp::p_MeasureRate(int& lastMillis, int& fpsNow, int& fps) {
  const int now = vt_app_Millisecs();
  if (now > lastMillis) {
    // The clock is read again for the interval, as the rate display expects.
    const int64_t elapsed = static_cast<int64_t>(vt_app_Millisecs()) - lastMillis;
    fpsNow = static_cast<int>(1000 / elapsed);
  }
  fps = (fps * 9 + fpsNow) / 10;
  lastMillis = vt_app_Millisecs();
  return 0;
}

int c_MyApp::p_OnUpdate() {
  p_ReplayUpdate();
  p_ReadBackKey();
  p_ReadFunctionKeys();
  p_StreamFollowsPause();
  p_MeasureRate(lastUpdateMillis, updateFpsNow, updateFps);
  if (vt_Brakkel_HasMusic == 1) music->p_Zelk_Alive_U(paused, vt_settings_MusicOn(settings[vt_settings::SoundMode]));
  p_ReadPointer();
  p_UpdateLatches();
  if (loaderStep == 0) {
    p_RunScreen();
    p_StepGameOver();
    p_StepBoxes();
  }
  if (loaderStep > 0) p_Loader();
  p_LateControls();
  if (vt_Brakkel_DebugMode == 1) p_ShowDebugLine();
  p_ShowBadges();
  return 0;
}

void c_MyApp::p_ReadBackKey() {
  if (vt_Brakkel_isOuya == 0) {
    virtualKeys[vt_actions::VirtualBackKey] = vt_input_KeyHit(vt_keys::Back);
  } else {
    virtualKeys[vt_actions::VirtualBackKey] = vt_input_JoyHit(14, 0) ? 1 : 0;
  }
}

void c_MyApp::p_ReadFunctionKeys() {
  if (vt_input_KeyHit(vt_keys::F1)) vt_Brakkel_DebugMode = 1 - vt_Brakkel_DebugMode;
  if (vt_input_KeyHit(vt_keys::F2)) hudHidden = 1 - hudHidden;
  if (vt_input_KeyHit(vt_keys::F11)) p_FullscreenFlip();
  if (vt_input_KeyHit(vt_keys::F4) || vt_input_KeyHit(vt_keys::Close)) vtError(String());
}

void c_MyApp::p_StreamFollowsPause() {
  if (vt_Brakkel_HasMusicStream != 1 || musicStreamPlaying != 1) return;
  if (paused != 0) {
    vt_audio_PauseMusic();
  } else {
    vt_audio_ResumeMusic();
  }
}

void c_MyApp::p_ReadPointer() {
  oldMouseX = mouseX;
  oldMouseY = mouseY;
  const float overscanX = vt_Brakkel_overscan;
  const float overscanY = VerticalOverscan();
  mouseX = TruncToInt((vt_input_MouseX() - overscanX) / scaleX);
  mouseY = TruncToInt((vt_input_MouseY() - overscanY) / scaleY);
  const bool leftDown = vt_input_MouseDown(0);
  if (oldMouseDown == 0 && leftDown) {
    // A press that starts now must not read as a drag from the old position.
    oldMouseX = mouseX;
    oldMouseY = mouseY;
  }
  pointerDown = leftDown ? 1 : 0;
  mouseHits = vt_input_MouseHit(0);
  for (int i = 0; i < TouchCount; ++i) {
    touchDown[i] = 0;
    touchX[i] = touchY[i] = static_cast<int>(vt_Brakkel_Missing);
    if (vt_input_TouchDown(i)) {
      touchDown[i] = 1;
      touchX[i] = TruncToInt((vt_input_TouchX(i) - overscanX) / scaleX);
      touchY[i] = TruncToInt((vt_input_TouchY(i) - overscanY) / scaleY);
      pointerDown = 1;
    }
  }
  oldMouseDown = leftDown ? 1 : 0;
  if (pointerDown == 0) touchLatch = 0;
}

void c_MyApp::p_UpdateLatches() {
  if (!p_AnyControlHeld()) keyLatch = 0;
  if (keyLatch == 0 && touchLatch == 0 && p_PlayKeyAll(vt_actions::Back, 1) != 0 && screen == ScreenMenu &&
      (creditsOpen == 1 || optionsOpen == 1 || badgesOpen == 1)) {
    creditsOpen = 0;
    badgesOpen = 0;
    keyLatch = touchLatch = 1;
  }
  if (optionsOpen == 1) keyLatch = touchLatch = 1;
}

void c_MyApp::p_RunScreen() {
  switch (screen) {
    case ScreenMenu:
      p_Menu();
      break;
    case ScreenBackToMenu:
      p_LoadMenu();
      p_PlaySFX(vt_assets::JingleSound, 1, 1, 0);
      screen = ScreenMenu;
      break;
    case ScreenOuyaQuit:
      p_OuyaQuit();
      break;
    case ScreenPlay:
      p_Game();
      p_InGame();
      break;
    case ScreenNewGame:
      p_LoadGame();
      break;
    default:
      break;
  }
}

void c_MyApp::p_StepGameOver() {
  // One step per update: the screen is read once, so the update in which the
  // panel hands back to the menu does not fade it twice.
  if (screen == ScreenPlay && dead > 0) {
    p_GameOver();
  } else if (screen == ScreenMenu || screen == ScreenBackToMenu) {
    p_GameOver();
  }
}

void c_MyApp::p_StepBoxes() {
  if (screen == ScreenMenu && (creditsOpen == 1 || creditsAnim > 0)) p_CreditBox();
  StepAnimation(creditsAnim, creditsOpen);
  if (screen == ScreenMenu && badgesOpen == 1) p_BadgesBox();
  if (optionsOpen == 1 || optionsAnim > 0) {
    p_OptionBox();
    StepAnimation(optionsAnim, optionsOpen);
  }
}

void c_MyApp::p_LateControls() {
  if (vt_Brakkel_iCadeControls == 1) p_ReadICade();
  for (int i = 0; i < vt_actions::VirtualHoldCount; ++i) {
    if (virtualKeys[i] == 1) virtualKeys[i] = 0;
  }
  if (vt_Brakkel_OnScreenControls == 1) p_OnScreenControls();
  if (vt_Brakkel_AccelerometerControls == 1) p_TiltControls();
}

void c_MyApp::p_ShowDebugLine() {
  p_SetSize(1);
  rotation = 0;
  p_SetCol(255, 255, 255, 1);
  c_TextBuffer text;
  text.AppendInt(renderFps).Append(":").AppendFloat(scaleX).Append(",").AppendFloat(scaleY);
  const bool tiltShown = vt_Brakkel_AccelerometerControls == 1 && vt_Brakkel_iCadeControls == 0;
  p_Text(16, tiltShown ? vt_Brakkel_jscrh / 2 : vt_Brakkel_jscrh - 16, text, 0, 0);
}

int c_MyApp::p_OnRender() {
  if (vt_Brakkel_HasMusic == 1) music->p_Zelk_Alive_R();
  p_MeasureRate(lastRenderMillis, renderFpsNow, renderFps);
  const int deviceWidth = vt_graphics_DeviceWidth();
  const int deviceHeight = vt_graphics_DeviceHeight();
  p_ClearDevice(deviceWidth, deviceHeight);
  p_ReloadOnResize(deviceWidth, deviceHeight);
  // A window without area (minimised on some systems) has nothing to fit.
  if (deviceWidth <= 0 || deviceHeight <= 0) return 0;
  const float width = static_cast<float>(deviceWidth), height = static_cast<float>(deviceHeight);
  p_FitVirtualScreen(width, height);
  p_DrawDisplayList(width, height);
  vt_graphics_SetAlpha(0.5f);
  vt_graphics_SetColor(255, 255, 255);
  return 0;
}

void c_MyApp::p_ClearDevice(int deviceWidth, int deviceHeight) {
  vt_graphics_SetColor(clsRed, clsGreen, clsBlue);
  vt_graphics_SetAlpha(clsAlpha);
  vt_graphics_DrawRect(-1, -1, static_cast<float>(deviceWidth + 2), static_cast<float>(deviceHeight + 2));
  vt_graphics_SetColor(255, 255, 255);
  vt_graphics_SetAlpha(1);
}

void c_MyApp::p_ReloadOnResize(int deviceWidth, int deviceHeight) {
  if (deviceWidth == lastDeviceWidth && deviceHeight == lastDeviceHeight) return;
  loaderStep = 1;  // reload every image at the resolution that suits the new size
  lastDeviceWidth = deviceWidth;
  lastDeviceHeight = deviceHeight;
}

// The larger scale wins, so one side of the virtual screen is the nominal
// size and the other is shorter.
void c_MyApp::p_FitVirtualScreen(float width, float height) {
  const float overscan = vt_Brakkel_overscan;
  scaleX = (width - 2 * overscan) / vt_Brakkel_rawscrw;
  scaleY = (height - 2 * overscan) / vt_Brakkel_rawscrh;
  float fit;
  if (scaleY > scaleX) {
    fitAxis = 2;
    scaleX = scaleY;
    fit = height / vt_Brakkel_rawscrh;
  } else {
    fitAxis = 1;
    scaleY = scaleX;
    fit = width / vt_Brakkel_rawscrw;
  }
  vt_Brakkel_jscrw = width / fit;
  vt_Brakkel_jscrh = height / fit;
  landscape = vt_Brakkel_jscrh > vt_Brakkel_jscrw ? 0 : 1;
}

void c_MyApp::p_DrawDisplayList(float width, float height) {
  const float offsetX = vt_Brakkel_overscan;
  const float offsetY = vt_Brakkel_overscan * height / width;
  for (int start = 0; start < drawCount - (DrawRecordSize - 1); start += DrawRecordSize) {
    p_DrawRecord(drawList.Data() + start, offsetX, offsetY);
  }
}

void c_MyApp::p_DrawRecord(const float* record, float offsetX, float offsetY) {
  using namespace vt_draw_record;
  vt_graphics_SetAlpha(record[Alpha]);
  vt_graphics_SetColor(record[Red], record[Green], record[Blue]);
  vt_graphics_SetBlend(0);
  const float x = record[X] * scaleX + offsetX;
  const float y = record[Y] * scaleY + offsetY;
  const float kind = record[Kind];
  if (kind == vt_Brakkel_Missing) {
    vt_graphics_DrawRect(x, y, record[Width] * scaleX, record[Height] * scaleY);
  } else if (kind == vt_Brakkel_EllipseKind) {
    vt_graphics_DrawEllipse(x, y, record[Width] * scaleX, record[Height] * scaleY);
  } else if (kind > -1 && kind < ImageSlots) {
    c_Image* image = images[static_cast<int>(kind)];
    const int frame = TruncToInt(record[Frame]);
    // An empty slot, or a frame the image does not have, draws nothing.
    if (image && frame >= 0 && frame < image->p_Frames()) {
      vt_graphics_DrawImage2(image, x, y, record[Rotation], record[Width] * scaleX * imageDrawScale,
                             record[Height] * scaleY * imageDrawScale, frame);
    }
  }
}

namespace {
// The pause state a suspend or resume leaves: play comes back paused with
// its pause menu open on resume, like every other way of opening it;
// elsewhere nothing is paused.
void ApplySuspendPauseRule(c_MyApp& app) {
  if (app.screen < c_MyApp::ScreenPlay) {
    app.paused = app.pauseOpen = app.pauseY = 0;
  } else {
    app.paused = 1;
    app.pauseOpen = 1;
    app.pauseCursor = 0;
    app.pauseY = static_cast<int>(vt_Brakkel_jscrh / 2);
  }
}

void ReleaseControls(c_MyApp& app) {
  vt_input_DisableKeyboard();
  vt_Brakkel_iCadeControls = 0;
  for (int i = 0; i < vt_actions::VirtualHoldCount; ++i) app.virtualKeys[i] = 0;
}
}  // namespace

int c_MyApp::p_OnSuspend() {
  if (!p_ReplayEvent(VtReplayEventKind::Suspend)) return 0;
  ReleaseControls(*this);
  ApplySuspendPauseRule(*this);
  vt_app_SetUpdateRate(SuspendedUpdatesPerSecond);
  p_Save();
  return 0;
}

int c_MyApp::p_OnResume() {
  if (!p_ReplayEvent(VtReplayEventKind::Resume)) return 0;
  ApplySuspendPauseRule(*this);
  vt_app_SetUpdateRate(UpdatesPerSecond);
  ReleaseControls(*this);
  return 0;
}

int c_MyApp::p_FullscreenFlip() {
  VtLoopGame* host = VtLoopGame::_loopGame;
  if (!host || !host->Windows()) return 0;
  fullScreen = 1 - fullScreen;
  if (fullScreen == 1) {
    host->OpenFullScreenWindow();
  } else {
    const VtDisplayMode desktop = host->Windows()->DesktopMode();
    host->SetWindow(vt_window_Width, vt_window_Height, desktop.redBits, desktop.greenBits, desktop.blueBits, 0, 0, 0,
                    false);
  }
  p_ReplayEvent(VtReplayEventKind::FullScreen, fullScreen);
  return 0;
}
