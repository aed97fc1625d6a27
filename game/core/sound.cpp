// Sound effects on 24 rotating channels and the streamed tune, both subject
// to the sound mode. Play, the menus and the loader all sound through here.

#include "audio/sound.h"
#include "game/core/asset_table.h"
#include "game/core/my_app.h"
#include "game/core/settings.h"

namespace {

// The streamed tune is the game's music unless the procedural player is
// switched on, which then makes the music instead: one switch changes the
// game's music without playing both at once.
bool StreamedTunePlays(const c_MyApp& app) {
  return vt_Brakkel_HasMusicStream == 1 && vt_Brakkel_HasMusic == 0 &&
         vt_settings_MusicOn(app.settings[vt_settings::SoundMode]);
}

}  // namespace

int c_MyApp::p_LoadSFX(int number) {
  if (number < 0 || number >= SoundSlots) return 0;
  delete sounds[number];
  sounds[number] = vt_audio_LoadSound(String(vt_assets_SoundFile(number)));
  return 0;
}

int c_MyApp::p_PlaySFX(int slot, float rate, float volume, float pan) {
  if (!vt_settings_EffectsOn(settings[vt_settings::SoundMode])) return 0;
  sfxVoice = (sfxVoice + 1) % SfxVoiceCount;
  if (sfxVoice < 0 || sfxVoice >= SfxVoiceCount) sfxVoice = 0;
  const int channel = sfxChannels[sfxVoice];
  vt_audio_StopChannel(channel);
  if (slot >= 0 && slot < SoundSlots && sounds[slot]) vt_audio_PlaySound(sounds[slot], channel, 0);
  vt_audio_SetChannelRate(channel, rate);
  vt_audio_SetChannelVolume(channel, volume);
  vt_audio_SetChannelPan(channel, pan);
  return 0;
}

int c_MyApp::p_PrepareTune() {
  if (StreamedTunePlays(*this)) vt_audio_PrepareMusic(String(vt_assets_StreamedTuneFile()));
  return 0;
}

int c_MyApp::p_PlayTune(const String& name, int loop) {
  if (musicStreamPlaying == 1) p_StopTune();
  if (StreamedTunePlays(*this)) {
    vt_audio_PlayMusic(String("sfx/") + name + ".ogg", loop);
    musicStreamPlaying = 1;
  }
  return 0;
}

int c_MyApp::p_StopTune() {
  vt_audio_StopMusic();
  musicStreamPlaying = 0;
  return 0;
}
