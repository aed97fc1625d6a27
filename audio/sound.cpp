/*
 * Passes the game's sound calls to the device in vt_audio_device, turning data names into paths
 * with vt_data_FixDataPath for loads and music. A c_Sound retains its sample and releases it when
 * the sample is replaced or the sound is destroyed. The sample therefore lives while any sound,
 * channel or the kept music holds it.
 */
#include "audio/sound.h"

#include "base/data_path.h"

c_Sound::~c_Sound() {
  if (sample) sample->Release();
}

c_Sound* c_Sound::m_new(gxtkSample* sample) {
  // The new sample is retained before the old one is released, so passing the same sample again
  // keeps it alive instead of letting its holder count reach zero and delete it.
  if (sample) sample->Retain();
  if (this->sample) this->sample->Release();
  this->sample = sample;
  return this;
}

c_Sound* vt_audio_LoadSound(const String& path) {
  if (!vt_audio_device) return nullptr;
  gxtkSample* sample = vt_audio_device->LoadSample(vt_data_FixDataPath(path));
  if (!sample) return nullptr;
  return (new c_Sound())->m_new(sample);
}

int vt_audio_PlaySound(c_Sound* sound, int channel, int flags) {
  if (vt_audio_device && sound && sound->sample) vt_audio_device->PlaySample(sound->sample, channel, flags);
  return 0;
}

int vt_audio_StopChannel(int channel) { return vt_audio_device ? vt_audio_device->StopChannel(channel) : 0; }

int vt_audio_SetChannelVolume(int channel, float volume) {
  return vt_audio_device ? vt_audio_device->SetVolume(channel, volume) : 0;
}

int vt_audio_SetChannelPan(int channel, float pan) {
  return vt_audio_device ? vt_audio_device->SetPan(channel, pan) : 0;
}

int vt_audio_SetChannelRate(int channel, float rate) {
  return vt_audio_device ? vt_audio_device->SetRate(channel, rate) : 0;
}

int vt_audio_PlayMusic(const String& path, int flags) {
  return vt_audio_device ? vt_audio_device->PlayMusic(vt_data_FixDataPath(path), flags) : -1;
}

int vt_audio_StopMusic() { return vt_audio_device ? vt_audio_device->StopMusic() : 0; }
int vt_audio_PauseMusic() { return vt_audio_device ? vt_audio_device->PauseMusic() : 0; }
int vt_audio_ResumeMusic() { return vt_audio_device ? vt_audio_device->ResumeMusic() : 0; }

int vt_audio_PrepareMusic(const String& path) {
  return vt_audio_device ? vt_audio_device->PrepareMusic(vt_data_FixDataPath(path)) : -1;
}
