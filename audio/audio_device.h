// The OpenAL audio device: 33 numbered channels, each one OpenAL source made
// on first use, playing fully decoded samples. Channel 32 is the music
// channel, where music is an ordinary sample decoded whole.
//
// Without an OpenAL device or context every OpenAL call does nothing, so
// the device keeps working silently: sounds load (decoded, but with no
// buffer) and a started sound counts as finished at once.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/vantel_types.h"

class gxtkAudio;

// One decoded sound in an OpenAL buffer.
//
// Holders keep a sample alive: the c_Sound made for it, the channel it was
// last started on, and the music kept to be started again. The last Release deletes
// it. A sample must not outlive the device that loaded it.
class gxtkSample : public Object {
 public:
  explicit gxtkSample(gxtkAudio* audio) : audio(audio) {}
  ~gxtkSample() override;
  gxtkSample(const gxtkSample&) = delete;
  gxtkSample& operator=(const gxtkSample&) = delete;

  // Hands the buffer to the device's discarded list, which deletes it once
  // no source holds it any more, and forgets it.
  virtual int Discard();

  void Retain() { ++holders; }
  void Release() {
    if (--holders <= 0) delete this;
  }

  ALuint buffer = 0;

 private:
  gxtkAudio* audio;
  int holders = 0;
};

namespace vt_audio {
// A channel's state, as ChannelState and MusicState report it.
inline constexpr int ChannelStopped = 0;
inline constexpr int ChannelPlaying = 1;  // or finished since, until the device notices
inline constexpr int ChannelPaused = 2;
}  // namespace vt_audio

// One channel of the device.
struct gxtkChannel {
  ALuint source = 0;
  gxtkSample* sample = nullptr;  // the sample last started here, held while attached
  int playFlags = 0;
  int state = vt_audio::ChannelStopped;  // OpenAL may have finished a playing source since

  // The channel's source, generated the first time it is needed.
  ALuint AL_Source();
  // Holds the sample and lets go of the previous one.
  void HoldSample(gxtkSample* next);
};

class gxtkAudio : public Object {
 public:
  static constexpr int ChannelCount = 33;
  static constexpr int MusicChannel = 32;

  // Opens the default OpenAL device (or takes the one whose opening the
  // program began, vt_audio_BeginOpeningDevice) and makes a context on it
  // current; prints an "OpenAl error: ..." line when that fails and runs
  // silently. Sound files are read through the files, or, without any, by
  // file path.
  explicit gxtkAudio(VtDataFiles* files = nullptr);
  // The game never destroys its device; programs and tests that make
  // several release every sound of a device before destroying it.
  ~gxtkAudio() override;
  gxtkAudio(const gxtkAudio&) = delete;
  gxtkAudio& operator=(const gxtkAudio&) = delete;

  // Host suspension: pauses the playing channels, then restarts exactly those.
  virtual int Suspend();
  virtual int Resume();
  // Fills the sample from a file; the sample, or null when the file does
  // not load.
  virtual gxtkSample* LoadSample__UNSAFE__(gxtkSample* sample, const String& path);
  // A new sample (held by nobody yet), or null.
  virtual gxtkSample* LoadSample(const String& path);
  // Starts the sample on the channel, looping when flags is not 0. Volume,
  // pan and rate stay as the channel last received them.
  virtual int PlaySample(gxtkSample* sample, int channel, int flags);
  virtual int StopChannel(int channel);
  virtual int PauseChannel(int channel);
  virtual int ResumeChannel(int channel);
  // 0 stopped (or finished), 1 playing, 2 paused.
  virtual int ChannelState(int channel);
  virtual int SetVolume(int channel, float volume);
  // pan is an angle in radians around the listener: 0 ahead, negative left.
  virtual int SetPan(int channel, float pan);
  // Playback speed factor, which is also the pitch factor.
  virtual int SetRate(int channel, float rate);
  // Starts the music file on the music channel; 0, or -1 when it does not load.
  virtual int PlayMusic(const String& path, int flags);
  virtual int StopMusic();
  virtual int PauseMusic();
  virtual int ResumeMusic();
  virtual int MusicState();

  // Decodes and uploads a music file ahead of time, so that the PlayMusic
  // of it that follows starts without decoding. The device keeps the last
  // music file it loaded: starting the same file again (same path, size and
  // modification time) decodes and uploads nothing. 0, or -1 when the file
  // does not load.
  int PrepareMusic(const String& path);

  // Deletes the discarded buffers that no source holds any more. Runs at
  // the start of every LoadSample and PlaySample.
  int FlushDiscarded();
  void AddDiscarded(ALuint buffer) { discarded.push_back(buffer); }
  const std::vector<ALuint>& Discarded() const { return discarded; }

  // Sound files read and decoded by this device so far.
  int DecodeCount() const { return decodeCount; }

  // Channel records, for inspection; null for a number outside 0..32.
  gxtkChannel* Channel(int channel);

  // The OpenAL device and context; null when opening them failed.
  ALCdevice* AlcDevice() const { return alcDevice; }
  ALCcontext* AlcContext() const { return alcContext; }

 private:
  // What identifies a music file's content without reading it.
  struct MusicFileId {
    std::string filePath;
    long long size = 0;
    long long modifiedNanoseconds = 0;
    bool operator==(const MusicFileId&) const = default;
  };
  bool IdentifyMusicFile(const String& path, MusicFileId& id);

  VtDataFiles* files;
  ALCdevice* alcDevice = nullptr;
  ALCcontext* alcContext = nullptr;
  gxtkChannel channels[ChannelCount];
  std::vector<ALuint> discarded;
  int decodeCount = 0;
  gxtkSample* music = nullptr;  // the last music file loaded, held
  MusicFileId musicId;
};

extern gxtkAudio* vt_audio_device;

int vt_audio_SetAudioDevice(gxtkAudio* device);
