// The game's side of the audio device: c_Sound, its handle to a loaded
// sample, and the vt_audio_... functions, which work on the device set with
// vt_audio_SetAudioDevice. Without a device they do nothing (loads give
// none, music -1).
#pragma once

#include "audio/audio_device.h"
#include "base/vantel_types.h"

class c_Sound : public Object {
 public:
  c_Sound() = default;
  ~c_Sound() override;
  c_Sound(const c_Sound&) = delete;
  c_Sound& operator=(const c_Sound&) = delete;

  // Holds the sample (which may be null) for as long as the sound lives.
  c_Sound* m_new(gxtkSample* sample);

  gxtkSample* sample = nullptr;
};

// The data name goes through vt_data_FixDataPath. A new sound owned by the
// caller, or null when the file does not load.
c_Sound* vt_audio_LoadSound(const String& path);
// Plays the sound once, or looping when flags is not 0; nothing without a sound.
int vt_audio_PlaySound(c_Sound* sound, int channel, int flags);
int vt_audio_StopChannel(int channel);
int vt_audio_SetChannelVolume(int channel, float volume);
int vt_audio_SetChannelPan(int channel, float pan);
int vt_audio_SetChannelRate(int channel, float rate);

// Music on channel 32; the data name goes through vt_data_FixDataPath.
// 0, or -1 when the file does not load.
int vt_audio_PlayMusic(const String& path, int flags);
int vt_audio_StopMusic();
int vt_audio_PauseMusic();
int vt_audio_ResumeMusic();
// Decodes a music file ahead of time (while a loading screen is up), so
// that vt_audio_PlayMusic of the same file starts at once. 0, or -1 when the
// file does not load.
int vt_audio_PrepareMusic(const String& path);
