// Indices of c_MyApp::settings, the saved settings, and the values of the
// sound mode. The other indices are unused and saved as they are.
#pragma once

namespace vt_settings {

// How many settings the game keeps and saves.
constexpr int Count = 25;

constexpr int SoundMode = 5;
// The on-screen pad: x from the left, y from the bottom, size in tenths.
constexpr int PadX = 10;
constexpr int PadY = 11;
constexpr int PadSize = 12;
// The overscan setting; this system always stores 1.
constexpr int Overscan = 14;

// Values of settings[SoundMode].
constexpr int SoundOff = 0;
constexpr int EffectsAndMusic = 1;
constexpr int EffectsOnly = 2;
constexpr int MusicOnly = 3;
constexpr int SoundModeCount = 4;

}  // namespace vt_settings

// Whether a sound mode plays the sound effects, and whether it plays music.
inline bool vt_settings_EffectsOn(int soundMode) {
  return soundMode == vt_settings::EffectsAndMusic || soundMode == vt_settings::EffectsOnly;
}
inline bool vt_settings_MusicOn(int soundMode) {
  return soundMode == vt_settings::EffectsAndMusic || soundMode == vt_settings::MusicOnly;
}
