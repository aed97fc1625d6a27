#include "audio/audio_device.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/device_opening.h"
#include "audio/sample_readers.h"
#include "base/errors.h"
#include "base/system.h"

gxtkAudio* vt_audio_device = nullptr;

int vt_audio_SetAudioDevice(gxtkAudio* device) {
  vt_audio_device = device;
  return 0;
}

namespace {

// OpenAL's state of a source. Without a context OpenAL writes nothing, and
// the source counts as finished.
ALint SourceState(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state;
}

bool SourceFinished(ALuint source) { return SourceState(source) == AL_STOPPED; }

ALenum BufferFormat(int channels, int format) {
  if (format == 1 && channels == 1) return AL_FORMAT_MONO8;
  if (format == 1 && channels == 2) return AL_FORMAT_STEREO8;
  if (format == 2 && channels == 1) return AL_FORMAT_MONO16;
  if (format == 2 && channels == 2) return AL_FORMAT_STEREO16;
  return 0;  // refused by OpenAL: the sample plays nothing
}

// OpenAL Soft's alBufferSubDataSOFT fills a buffer a piece at a time. Its
// library exports it without naming it among its extensions; declared weak,
// it is null where the OpenAL in use has no such function (the browser's).
extern "C" void alBufferSubDataSOFT(ALuint buffer, ALenum format, const ALvoid* data, ALsizei offset,
                                    ALsizei length) __attribute__((weak));
using BufferSubData = void (*)(ALuint buffer, ALenum format, const ALvoid* data, ALsizei offset, ALsizei length);
BufferSubData FindBufferSubData() { return alBufferSubDataSOFT; }

// Ogg Vorbis samples decoded straight into an OpenAL buffer: its storage is
// made at the length the stream claims and filled a piece at a time, so the
// whole sound is never held twice. Without the piecewise fill the pieces are
// gathered and given to the buffer at the end. Refuses a stream that claims
// no length or a format OpenAL has no name for.
class BufferSink : public OggSink {
 public:
  explicit BufferSink(ALuint buffer) : buffer(buffer), subData(FindBufferSubData()) {}
  bool Begin(int channels, int hertz, size_t claimedBytes) override {
    format = BufferFormat(channels, 2);
    claimed = claimedBytes;
    rate = hertz;
    if (!format || claimed == 0 || claimed > static_cast<size_t>(INT32_MAX)) return false;
    if (!subData) return true;
    alGetError();
    alBufferData(buffer, format, nullptr, static_cast<ALsizei>(claimed), hertz);
    return alGetError() == AL_NO_ERROR;
  }
  bool Put(const unsigned char* bytes, size_t count) override {
    if (count > claimed - written) return false;
    if (subData) {
      subData(buffer, format, bytes, static_cast<ALsizei>(written), static_cast<ALsizei>(count));
    } else {
      gathered.insert(gathered.end(), bytes, bytes + count);
    }
    written += count;
    return true;
  }
  // Whether the buffer holds exactly the stream, as the claim promised.
  bool Filled() {
    if (written != claimed) return false;
    if (!subData) {
      alGetError();
      alBufferData(buffer, format, gathered.data(), static_cast<ALsizei>(gathered.size()), rate);
    }
    return alGetError() == AL_NO_ERROR;
  }

 private:
  ALuint buffer;
  BufferSubData subData;
  ALenum format = 0;
  int rate = 0;
  size_t claimed = 0;
  size_t written = 0;
  std::vector<unsigned char> gathered;
};

// Decodes an Ogg Vorbis file into the buffer through BufferSink; false when
// the buffer does not hold exactly what the whole-file decoding would give.
bool StreamOggInto(VtDataFiles* files, const String& path, ALuint buffer) {
  FILE* file = vt_files_OpenForReading(files, path);
  if (!file) return false;
  BufferSink sink(buffer);
  OggStreamInfo stream;
  const bool streamed = DecodeOGG(file, sink, stream) && sink.Filled();
  std::fclose(file);
  return streamed;
}

}  // namespace

gxtkSample::~gxtkSample() { Discard(); }

int gxtkSample::Discard() {
  if (buffer && audio) audio->AddDiscarded(buffer);
  buffer = 0;
  return 0;
}

ALuint gxtkChannel::AL_Source() {
  if (!source) alGenSources(1, &source);
  return source;
}

void gxtkChannel::HoldSample(gxtkSample* next) {
  if (next) next->Retain();
  if (sample) sample->Release();
  sample = next;
}

gxtkAudio::gxtkAudio(VtDataFiles* files) : files(files) {
  const VtOpenedAudio opened = vt_audio_TakeOpenedDevice();
  alcDevice = opened.device;
  alcContext = opened.context;
  if (!alcDevice) {
    vtPrint("OpenAl error: alcOpenDevice failed");
  } else if (!alcContext) {
    vtPrint("OpenAl error: alcCreateContext failed");
  } else if (!alcMakeContextCurrent(alcContext)) {
    vtPrint("OpenAl error: alcMakeContextCurrent failed");
  }
  // Sources are placed only to give them a direction; distance never fades them.
  alDistanceModel(AL_NONE);
}

gxtkAudio::~gxtkAudio() {
  for (gxtkChannel& channel : channels) {
    if (channel.source) {
      alSourceStop(channel.source);
      alSourcei(channel.source, AL_BUFFER, 0);
      alDeleteSources(1, &channel.source);
    }
    channel.HoldSample(nullptr);
  }
  if (music) music->Release();
  for (ALuint buffer : discarded) alDeleteBuffers(1, &buffer);
  discarded.clear();
  if (alcContext) {
    if (alcGetCurrentContext() == alcContext) alcMakeContextCurrent(nullptr);
    alcDestroyContext(alcContext);
  }
  if (alcDevice) alcCloseDevice(alcDevice);
  if (vt_audio_device == this) vt_audio_device = nullptr;
}

gxtkChannel* gxtkAudio::Channel(int channel) {
  return channel >= 0 && channel < ChannelCount ? &channels[channel] : nullptr;
}

int gxtkAudio::Suspend() {
  for (gxtkChannel& channel : channels) {
    if (channel.state == vt_audio::ChannelPlaying && SourceState(channel.source) == AL_PLAYING) {
      alSourcePause(channel.source);
    }
  }
  return 0;
}

int gxtkAudio::Resume() {
  for (gxtkChannel& channel : channels) {
    if (channel.state == vt_audio::ChannelPlaying && SourceState(channel.source) == AL_PAUSED) {
      alSourcePlay(channel.source);
    }
  }
  return 0;
}

gxtkSample* gxtkAudio::LoadSample__UNSAFE__(gxtkSample* sample, const String& path) {
  ++decodeCount;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // A tune is decoded straight into its buffer when it can be; any stream
  // that does not fit that way (a damaged one, an odd format, no OpenAL)
  // is decoded whole and copied in, as every WAVE file is.
  if (!buffer || !vt_audio_IsOggFile(path) || !StreamOggInto(files, path, buffer)) {
    int length = 0, sampleChannels = 0, format = 0, hertz = 0;
    unsigned char* data = vt_audio_ReadSoundFile(files, path, length, sampleChannels, format, hertz);
    if (!data) {
      if (buffer) alDeleteBuffers(1, &buffer);
      return nullptr;
    }
    const size_t bytes =
        static_cast<size_t>(length) * static_cast<size_t>(sampleChannels) * static_cast<size_t>(format);
    alBufferData(buffer, BufferFormat(sampleChannels, format), data, static_cast<ALsizei>(bytes), hertz);
    std::free(data);
  }
  sample->Discard();
  sample->buffer = buffer;
  return sample;
}

gxtkSample* gxtkAudio::LoadSample(const String& path) {
  FlushDiscarded();
  auto* sample = new gxtkSample(this);
  if (LoadSample__UNSAFE__(sample, path)) return sample;
  delete sample;
  return nullptr;
}

int gxtkAudio::PlaySample(gxtkSample* sample, int channel, int flags) {
  gxtkChannel* target = Channel(channel);
  if (!target) return 0;
  FlushDiscarded();
  const ALuint source = target->AL_Source();
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(sample ? sample->buffer : 0));
  alSourcei(source, AL_LOOPING, flags ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
  target->HoldSample(sample);
  target->state = vt_audio::ChannelPlaying;
  target->playFlags = flags;
  return 0;
}

int gxtkAudio::StopChannel(int channel) {
  gxtkChannel* target = Channel(channel);
  if (!target || target->state == vt_audio::ChannelStopped) return 0;
  alSourceStop(target->source);
  target->state = vt_audio::ChannelStopped;
  return 0;
}

int gxtkAudio::PauseChannel(int channel) {
  gxtkChannel* target = Channel(channel);
  if (!target || target->state != vt_audio::ChannelPlaying) return 0;
  if (SourceFinished(target->source)) {
    target->state = vt_audio::ChannelStopped;
  } else {
    alSourcePause(target->source);
    target->state = vt_audio::ChannelPaused;
  }
  return 0;
}

int gxtkAudio::ResumeChannel(int channel) {
  gxtkChannel* target = Channel(channel);
  if (!target || target->state != vt_audio::ChannelPaused) return 0;
  alSourcePlay(target->source);
  target->state = vt_audio::ChannelPlaying;
  return 0;
}

int gxtkAudio::ChannelState(int channel) {
  gxtkChannel* target = Channel(channel);
  if (!target) return 0;
  if (target->state == vt_audio::ChannelPlaying && SourceFinished(target->source)) {
    target->state = vt_audio::ChannelStopped;
  }
  return target->state;
}

int gxtkAudio::SetVolume(int channel, float volume) {
  if (gxtkChannel* target = Channel(channel)) alSourcef(target->AL_Source(), AL_GAIN, volume);
  return 0;
}

int gxtkAudio::SetPan(int channel, float pan) {
  if (gxtkChannel* target = Channel(channel))
    alSource3f(target->AL_Source(), AL_POSITION, std::sin(pan), 0.0f, -std::cos(pan));
  return 0;
}

int gxtkAudio::SetRate(int channel, float rate) {
  if (gxtkChannel* target = Channel(channel)) alSourcef(target->AL_Source(), AL_PITCH, rate);
  return 0;
}

bool gxtkAudio::IdentifyMusicFile(const String& path, MusicFileId& id) {
  id.filePath = vt_files_FilePath(files, path).ToUtf8();
  long long size = 0, modified = 0;
  if (id.filePath.empty() || !vt_system_FileStamp(id.filePath, size, modified)) return false;
  id.size = size;
  id.modifiedNanoseconds = modified;
  return true;
}

int gxtkAudio::PrepareMusic(const String& path) {
  MusicFileId id;
  const bool identified = IdentifyMusicFile(path, id);
  if (identified && music && id == musicId) return 0;
  gxtkSample* sample = LoadSample(path);
  if (!sample) return -1;
  sample->Retain();
  if (music) music->Release();
  music = sample;
  // A file that could not be identified is played but never taken for the same file again.
  musicId = identified ? id : MusicFileId{};
  return 0;
}

int gxtkAudio::PlayMusic(const String& path, int flags) {
  StopMusic();
  if (PrepareMusic(path) != 0) return -1;
  PlaySample(music, MusicChannel, flags);
  return 0;
}

int gxtkAudio::StopMusic() { return StopChannel(MusicChannel); }
int gxtkAudio::PauseMusic() { return PauseChannel(MusicChannel); }
int gxtkAudio::ResumeMusic() { return ResumeChannel(MusicChannel); }
int gxtkAudio::MusicState() { return ChannelState(MusicChannel); }

int gxtkAudio::FlushDiscarded() {
  if (discarded.empty()) return 0;
  // A finished source still holds its buffer, which OpenAL would refuse to delete.
  for (gxtkChannel& channel : channels) {
    if (channel.state != vt_audio::ChannelStopped && SourceFinished(channel.source)) {
      alSourcei(channel.source, AL_BUFFER, 0);
    }
  }
  std::vector<ALuint> stillAttached;
  for (ALuint buffer : discarded) {
    alGetError();
    alDeleteBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) stillAttached.push_back(buffer);
  }
  discarded.swap(stillAttached);
  return 0;
}
