// Ogg Vorbis samples go into their OpenAL buffer a piece at a time: the
// buffer ends up exactly as the whole-file decoding would fill it, damaged
// streams included, and the whole sound is never held twice on the way.
#include <gtest/gtest.h>

#include <random>

#include "audio/sample_readers.h"
#include "tests/audio/audio_fixture.h"
#include "tests/heap_requests.h"
#include "tests/audio/sound_files.h"

namespace {

// Heap bytes requested on this thread while watching.
thread_local size_t requestedBytes = 0;

class OggUpload : public AudioTest {
 protected:
  struct Buffer {
    ALint size = 0, channels = 0, hertz = 0;
  };
  static Buffer Inspect(const gxtkSample& sample) {
    Buffer buffer;
    alGetBufferi(sample.buffer, AL_SIZE, &buffer.size);
    alGetBufferi(sample.buffer, AL_CHANNELS, &buffer.channels);
    alGetBufferi(sample.buffer, AL_FREQUENCY, &buffer.hertz);
    return buffer;
  }
  // What the whole-file decoding gives; size 0 when it gives nothing.
  Buffer Decoded(const String& path) {
    Buffer buffer;
    int length = 0, format = 0;
    unsigned char* block = vt_audio_ReadSoundFile(&host, path, length, buffer.channels, format, buffer.hertz);
    if (block) buffer.size = length * buffer.channels * format;
    std::free(block);
    return buffer;
  }
};

TEST_F(OggUpload, TheBufferHoldsWhatTheWholeFileDecodes) {
  const std::string good = EncodeOgg(1, 22050, 200000);
  std::string scrambled = good;
  std::mt19937 random(7);
  for (size_t i = good.size() / 3; i < scrambled.size(); i += 13) scrambled[i] = static_cast<char>(random());
  // A page from the middle left out: the last page claims more than decodes.
  const size_t middle = good.find("OggS", good.size() / 2);
  const size_t next = good.find("OggS", middle + 4);
  const struct {
    const char* name;
    std::string bytes;
  } streams[] = {
      {"mono.ogg", good},
      {"stereo.ogg", EncodeOgg(2, 44100, 150000)},
      {"cut.ogg", good.substr(0, good.size() / 2)},
      {"gap.ogg", good.substr(0, middle) + good.substr(next)},
      {"scrambled.ogg", scrambled},
      {"UPPER.OGG", EncodeOgg(2, 22050, 3000)},
  };
  for (const auto& stream : streams) {
    SCOPED_TRACE(stream.name);
    const String path = File(stream.name, stream.bytes);
    const Buffer expected = Decoded(path);
    gxtkSample* sample = audio->LoadSample(path);
    if (expected.size == 0) {
      EXPECT_EQ(sample, nullptr);
      continue;
    }
    ASSERT_NE(sample, nullptr);
    const Buffer loaded = Inspect(*sample);
    EXPECT_EQ(loaded.size, expected.size);
    EXPECT_EQ(loaded.channels, expected.channels);
    EXPECT_EQ(loaded.hertz, expected.hertz);
    delete sample;
  }
}

// Loading a tune makes no heap request near the size of the sound: the only
// whole copy is OpenAL's buffer (which OpenAL Soft allocates aligned, past
// the requests watched here).
TEST_F(OggUpload, LoadingATuneNeverHoldsItTwice) {
  const String path = File("tune.ogg", EncodeOgg(2, 44100, 441000));
  const size_t soundBytes = size_t{441000} * 2 * 2;
  requestedBytes = 0;
  heap::requestObserver = [](size_t bytes) { requestedBytes += bytes; };
  gxtkSample* sample = audio->LoadSample(path);
  heap::requestObserver = nullptr;
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(Inspect(*sample).size, static_cast<ALint>(soundBytes));
  EXPECT_LT(requestedBytes, soundBytes / 2);
  delete sample;
}

}  // namespace
