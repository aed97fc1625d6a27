/*
 * Checks vt_audio_ReadSoundFile by writing each case's bytes into a temporary folder, decoding
 * them and comparing the returned length, channels, format, rate and sample bytes. The cases are
 * PCM WAVE files with other chunks before the data, files that must be refused, Ogg Vorbis in
 * either letter case, damaged Ogg streams and the game's own sound files. All the reads go through
 * a VtLoopGame host built with nullptr.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/files/temp_folder.h"
#include "audio/sample_readers.h"
#include "host/vt_game.h"
#include "tests/audio/sound_files.h"

namespace {

// One decode's results: length counts frames and format counts bytes per sample, so the sample
// bytes number length × channels × format.
struct Decoded {
  int length, channels, format, hertz;
  std::string data;
  bool operator==(const Decoded&) const = default;
};

class SampleDecoding : public ::testing::Test {
 protected:
  // The outputs start at -1 so that a field the reader leaves unset shows in a failed comparison.
  // A null block gives nullopt; otherwise the block is copied into data and released with
  // std::free.
  std::optional<Decoded> Decode(const std::string& name, const std::string& bytes) {
    WriteBytes(folder / name, bytes);
    Decoded d{-1, -1, -1, -1, ""};
    unsigned char* block = vt_audio_ReadSoundFile(&host, String(folder / name), d.length, d.channels, d.format, d.hertz);
    if (!block) return std::nullopt;
    d.data.assign(reinterpret_cast<char*>(block), static_cast<size_t>(d.length) * d.channels * d.format);
    std::free(block);
    return d;
  }

  TempFolder folder;
  VtLoopGame host{nullptr};
};

// A repeatable byte pattern seed + 7·i, kept to its low eight bits; with seed 1 it begins 1, 8,
// 15, 22.
std::string Bytes(size_t count, int seed = 1) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(seed + 7 * i);
  return bytes;
}

TEST_F(SampleDecoding, ReadsPcmWaveFilesWhateverComesBeforeTheData) {
  const std::string data400 = Bytes(400), data100 = Bytes(100, 3), data7 = Bytes(7, 5);
  // Expected lengths follow from the sizes: list.wav's 100 bytes of 16-bit mono make 50 frames.
  // odd-chunk.wav's 7 bytes of 8-bit stereo make 3 whole frames, so only the first 6 bytes come
  // back.
  const struct {
    const char* name;
    std::string file;
    Decoded expected;
  } cases[] = {
      {"stereo16.wav", PcmWav(2, 22050, 16, data400), {100, 2, 2, 22050, data400}},
      {"fmt18.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 8, Le16(0))) + Chunk("data", data100)), {100, 1, 1, 8000, data100}},
      {"list.wav",
       Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 16)) + Chunk("LIST", "INFOxy") + Chunk("data", data100)),
       {50, 1, 2, 11025, data100}},
      // An odd chunk is followed by its pad byte.
      {"odd-chunk.wav",
       Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 8)) + Chunk("junk", "abc") + std::string(1, '\0') + Chunk("data", data7)),
       {3, 2, 1, 44100, data7.substr(0, 6)}},
      {"UPPER.WAV", PcmWav(1, 8000, 8, data100), {100, 1, 1, 8000, data100}},
  };
  for (const auto& c : cases) {
    const std::optional<Decoded> got = Decode(c.name, c.file);
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(got->length, c.expected.length) << c.name;
    EXPECT_EQ(got->channels, c.expected.channels) << c.name;
    EXPECT_EQ(got->format, c.expected.format) << c.name;
    EXPECT_EQ(got->hertz, c.expected.hertz) << c.name;
    EXPECT_EQ(got->data, c.expected.data) << c.name;
  }
}

// Files that are not playable PCM give none, without crashing, looping or
// allocating what they merely claim.
TEST_F(SampleDecoding, RefusesWhatIsNotPlayablePcm) {
  // A valid 16-bit mono format chunk, reused by the cases that damage what surrounds it.
  const std::string fmt = Chunk("fmt ", FmtBody(1, 1, 8000, 16));
  const struct {
    const char* name;
    std::string file;
  } cases[] = {
      {"float.wav", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 32)) + Chunk("data", Bytes(64)))},
      {"wav-named.mp3", PcmWav(1, 8000, 8, Bytes(10))},
      {"no-extension", PcmWav(1, 8000, 8, Bytes(10))},
      {"not-riff.wav", "RIFX" + Bytes(60)},
      {"data-first.wav", Riff(Chunk("data", Bytes(10)) + fmt)},
      {"no-data.wav", Riff(fmt + Chunk("LIST", "INFO"))},
      {"empty.wav", ""},
      {"cut-in-fmt.wav", Riff(fmt).substr(0, 25)},
      {"data-claims-a-gigabyte.wav", Riff(fmt) + "data" + Le32(1000000000) + Bytes(10)},
      {"data-claims-4-gigabytes.wav", Riff(fmt) + "data" + Le32(0xFFFFFFF0u) + Bytes(10)},
      {"chunk-size-points-back.wav", Riff(fmt + "LIST" + Le32(0xFFFFFFF8u) + Chunk("data", Bytes(10)))},
      {"huge-fmt.wav", Riff("fmt " + Le32(0x7FFFFFF0u) + FmtBody(1, 1, 8000, 16) + Chunk("data", Bytes(10)))},
      {"zero-channels.wav", Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 16)) + Chunk("data", Bytes(10)))},
      {"four-bit.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 4)) + Chunk("data", Bytes(10)))},
      {"garbage.ogg", "OggS" + Bytes(3000)},
      {"empty.ogg", ""},
      {"wave.ogg", PcmWav(1, 8000, 8, Bytes(10))},
  };
  for (const auto& c : cases) EXPECT_FALSE(Decode(c.name, c.file)) << c.name;
  int length = 0, channels = 0, format = 0, hertz = 0;
  // No file is written under this name, so a path that does not exist must also give null.
  EXPECT_EQ(vt_audio_ReadSoundFile(&host, String(folder / "missing.wav"), length, channels, format, hertz), nullptr);
}

TEST_F(SampleDecoding, DecodesOggVorbisWholeInAnyLetterCase) {
  // Thirty thousand stereo frames at 22050 Hz, expected back exactly, as 16-bit samples.
  const std::string stereo = EncodeOgg(2, 22050, 30000);
  for (const char* name : {"tune.ogg", "TUNE.OGG"}) {
    const std::optional<Decoded> got = Decode(name, stereo);
    ASSERT_TRUE(got) << name;
    EXPECT_EQ(got->length, 30000) << name;
    EXPECT_EQ(got->channels, 2) << name;
    EXPECT_EQ(got->format, 2) << name;
    EXPECT_EQ(got->hertz, 22050) << name;
  }
  // Long enough for the decode buffer to grow several times.
  const std::optional<Decoded> mono = Decode("long.ogg", EncodeOgg(1, 44100, 200000));
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->length, 200000);
  EXPECT_EQ(mono->hertz, 44100);
}

TEST_F(SampleDecoding, DamagedOggStreamsNeverCrash) {
  const std::string good = EncodeOgg(1, 22050, 20000);
  // Cut inside the headers: nothing to decode.
  EXPECT_FALSE(Decode("cut-in-headers.ogg", good.substr(0, 60)));
  // No channels in the identification header (byte 39: after the 28-byte
  // page header and 11 bytes of the packet).
  std::string noChannels = good;
  noChannels[39] = 0;
  EXPECT_FALSE(Decode("no-channels.ogg", noChannels));
  // Cut inside the audio: what is there may decode, never more than the whole.
  const std::optional<Decoded> cut = Decode("cut-in-audio.ogg", good.substr(0, good.size() / 2));
  // A cut stream may decode in part or not at all, so only the upper bound is checked when it
  // decodes.
  if (cut) {
    EXPECT_LT(cut->length, 20000);
  }
  // Damaged audio pages.
  std::string scrambled = good;
  std::mt19937 random(7);
  // Every 13th byte from a third of the way in is replaced with output from an mt19937 seeded with
  // 7, so each run damages the same bytes.
  for (size_t i = good.size() / 3; i < scrambled.size(); i += 13) scrambled[i] = static_cast<char>(random());
  const std::optional<Decoded> damaged = Decode("scrambled.ogg", scrambled);
  if (damaged) {
    // The bound is twice the 20000 frames encoded; the check only guards against a runaway length.
    EXPECT_LE(damaged->length, 40000);
  }
}

}  // namespace

namespace {

// The game's own sound files, as the asset tools make them, all decode to
// playable PCM.
TEST(GameSoundFiles, AllDecodeToPlayablePcm) {
  VtLoopGame host{nullptr};
  int files = 0;
  // Every entry in both asset folders is decoded, whatever its extension, and each must succeed.
  for (const char* folder : {"/data/sfx", "/data/inst"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(BRAKKEL_SOURCE_DIR) + folder)) {
      const std::string path = entry.path().string();
      int length = 0, channels = 0, format = 0, hertz = 0;
      unsigned char* block = vt_audio_ReadSoundFile(&host, String(path), length, channels, format, hertz);
      ASSERT_NE(block, nullptr) << path;
      std::free(block);
      EXPECT_GT(length, 0) << path;
      EXPECT_TRUE(channels == 1 || channels == 2) << path;
      // A format of 1 or 2 means 8-bit or 16-bit samples, the sizes the reader's data size
      // implies.
      EXPECT_TRUE(format == 1 || format == 2) << path;
      EXPECT_GE(hertz, 8000) << path;
      ++files;
    }
  }
  // Counting the files makes an empty or missing folder fail instead of passing with nothing
  // checked.
  EXPECT_GT(files, 0);
}

}  // namespace
