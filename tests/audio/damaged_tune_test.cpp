// The game's tune damaged as a player or an attacker could damage it: every
// case loads as none or as what it can play, within a time limit and a
// memory cap, and never crashes. Each load runs in a child process.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "audio/sample_readers.h"
#include "tests/files/limited_child.h"
#include "tests/files/temp_folder.h"
#include "base/state_file.h"
#include "host/vt_game.h"
#include "tests/audio/sound_files.h"

namespace {

const std::string Source = BRAKKEL_SOURCE_DIR;
const std::string Tune = Source + "/data/sfx/Zirevuvi.ogg";
const std::string Findings = Source + "/tests/fuzz/findings/";

// Well above what the intact tune needs (its samples and the decoder), far
// below what the damaged headers once made the decoder ask for.
constexpr size_t MemoryCap = size_t{160} << 20;
constexpr auto TimeLimit = std::chrono::seconds(5);

// The exit codes of a load in the child.
enum Outcome { None = 0, Sound = 1, BadSound = 2 };

struct Page {
  size_t at, size;
  int64_t granule;
};

std::vector<Page> Pages(const std::string& file) {
  std::vector<Page> pages;
  for (size_t at = 0; at + 27 <= file.size() && file.compare(at, 4, "OggS") == 0;) {
    const int segments = static_cast<unsigned char>(file[at + 26]);
    size_t size = 27 + static_cast<size_t>(segments);
    for (int i = 0; i < segments && at + 27 + i < file.size(); ++i) size += static_cast<unsigned char>(file[at + 27 + i]);
    int64_t granule = 0;
    std::memcpy(&granule, file.data() + at + 6, 8);
    pages.push_back({at, size, granule});
    at += size;
  }
  return pages;
}

// Where the audio starts: the header pages are those with granule position 0.
size_t HeaderPagesEnd(const std::string& file) {
  for (const Page& page : Pages(file))
    if (page.granule != 0) return page.at;
  return file.size();
}

// The tune with its last page claiming frames in all, its checksum made
// valid again so that the claim is believed.
std::string ClaimingFrames(const std::string& file, int64_t frames) {
  const Page last = Pages(file).back();
  std::string claimed = file;
  std::memcpy(claimed.data() + last.at + 6, &frames, 8);
  ogg_page page;
  page.header = reinterpret_cast<unsigned char*>(claimed.data() + last.at);
  page.header_len = 27 + static_cast<unsigned char>(claimed[last.at + 26]);
  page.body = page.header + page.header_len;
  page.body_len = static_cast<long>(last.size) - page.header_len;
  ogg_page_checksum_set(&page);
  return claimed;
}

std::string WithByte(std::string file, size_t at, char value) {
  file[at] = value;
  return file;
}

struct DamagedTune {
  std::string name;
  std::string bytes;
  std::vector<Outcome> allowed;
};

std::vector<DamagedTune> DamagedTunes(const std::string& tune) {
  const std::vector<Outcome> none{None}, either{None, Sound};
  std::vector<DamagedTune> cases = {
      {"comment header byte 166 set to 0x40", WithByte(tune, 166, 0x40), none},
      {"comment length byte 170 set to 0x6d", WithByte(tune, 170, 0x6d), none},
      {"crash reproducer", ReadBytes(Findings + "stb-vorbis-segv-in-vorbis-deinit.ogg"), none},
      {"slow-open reproducer", ReadBytes(Findings + "stb-vorbis-slow-open-130-bytes.ogg"), none},
      {"huge comment reproducer", ReadBytes(Findings + "stb-vorbis-huge-comment-allocation.ogg"), none},
      {"cut inside the headers", tune.substr(0, HeaderPagesEnd(tune) / 2), none},
      {"cut in half", tune.substr(0, tune.size() / 2), {Sound}},
      {"claims an hour of sound", ClaimingFrames(tune, int64_t{44100} * 3600), none},
  };
  std::mt19937 random(18);
  const size_t headerEnd = HeaderPagesEnd(tune);
  for (int i = 0; i < 20; ++i) {
    std::string flipped = tune;
    const size_t at = random() % headerEnd;
    flipped[at] = static_cast<char>(flipped[at] ^ (1 << random() % 8));
    cases.push_back({"bit flip " + std::to_string(i) + " at byte " + std::to_string(at), flipped, either});
  }
  return cases;
}

int Frames(VtLoopGame& host, const std::string& path, int& channels) {
  int length = 0, format = 0, hertz = 0;
  unsigned char* block = vt_audio_ReadSoundFile(&host, String(path), length, channels, format, hertz);
  if (!block) return -1;
  std::free(block);
  return format == 2 && hertz > 0 ? length : -2;
}

TEST(DamagedTune, LoadsAsNoneOrWhatItCanInBoundedTimeAndMemory) {
  VtLoopGame host{nullptr};
  const std::string tune = ReadBytes(Tune);
  ASSERT_FALSE(tune.empty());
  int tuneChannels = 0;
  const int tuneFrames = Frames(host, Tune, tuneChannels);
  ASSERT_GT(tuneFrames, 0);

  TempFolder folder;
  const std::string path = folder / "Zirevuvi.ogg";
  for (const DamagedTune& damaged : DamagedTunes(tune)) {
    SCOPED_TRACE(damaged.name);
    WriteBytes(path, damaged.bytes);
    const LimitedOutcome run = RunLimited(
        [&] {
          int channels = 0;
          const int frames = Frames(host, path, channels);
          if (frames == -1) return None;
          return frames > 0 && frames <= tuneFrames && channels == tuneChannels ? Sound : BadSound;
        },
        MemoryCap, TimeLimit);
    ASSERT_TRUE(run.inTime) << "still loading after " << run.seconds << " s";
    ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal;
    EXPECT_NE(std::find(damaged.allowed.begin(), damaged.allowed.end(), run.exitCode), damaged.allowed.end())
        << "outcome " << run.exitCode;
  }
}

// The tune with a long tail after its last page, as a damaged copy or an
// attacker leaves it: within the data-size bound the tune plays whole and
// the tail costs one quick pass, the whole file being read in well under a
// second of processor time; beyond the bound the file is refused unread,
// however large its tail (a sparse one takes no disk).
TEST(DamagedTune, ALongTailAfterTheTuneCostsOnePassOrIsRefusedUnread) {
  VtLoopGame host{nullptr};
  const std::string tune = ReadBytes(Tune);
  int tuneChannels = 0;
  const int tuneFrames = Frames(host, Tune, tuneChannels);
  ASSERT_GT(tuneFrames, 0);
  const size_t fill = vt_files_MaxDataBytes - tune.size();
  std::mt19937 random(28);
  std::string junk(fill, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  struct Case {
    const char* what;
    std::string written;  // what the file starts with
    uint64_t size;        // the file's size: zeros up to it
    Outcome outcome;
  };
  const Case cases[] = {
      {"zeros up to the data bound", tune, vt_files_MaxDataBytes, Sound},
      {"junk up to the data bound", tune + junk, vt_files_MaxDataBytes, Sound},
      {"64 MiB of zeros", tune, tune.size() + (uint64_t{64} << 20), None},
      {"2 GiB of zeros", tune, tune.size() + (uint64_t{2} << 30), None},
  };
  TempFolder folder;
  const std::string path = folder / "Zirevuvi.ogg";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(path, c.written);
    if (c.size > 0) std::filesystem::resize_file(path, c.size);
    const LimitedOutcome run = RunLimited(
        [&] {
          int channels = 0;
          const int frames = Frames(host, path, channels);
          if (frames == -1) return None;
          return frames == tuneFrames && channels == tuneChannels ? Sound : BadSound;
        },
        MemoryCap, TimeLimit);
    ASSERT_TRUE(run.inTime) << "still loading after " << run.seconds << " s";
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, c.outcome);
    EXPECT_LT(run.cpuSeconds, 1.0);
  }
}

// Sounds that would decode to more than the bound load as none; the bound
// itself still loads.
TEST(DamagedTune, WaveDataBeyondTheSampleBoundLoadsAsNone) {
  VtLoopGame host{nullptr};
  TempFolder folder;
  auto wave = [](size_t dataBytes) {
    return Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16))) + "data" + Le32(static_cast<uint32_t>(dataBytes));
  };
  for (const size_t dataBytes : {MaxSampleBytes, MaxSampleBytes + 4}) {
    const std::string path = folder / "big.wav";
    WriteBytes(path, wave(dataBytes));
    // The samples are a hole in a sparse file: zeros that take no disk.
    std::filesystem::resize_file(path, 44 + dataBytes);
    int channels = 0;
    const int frames = Frames(host, path, channels);
    if (dataBytes == MaxSampleBytes) {
      EXPECT_EQ(frames, static_cast<int>(MaxSampleBytes / 4));
    } else {
      EXPECT_EQ(frames, -1);
    }
  }
}

// When memory runs out while a sound decodes, the sound loads as none: the
// process neither aborts nor crashes. The cap leaves room for the decoders'
// own tables but not for the samples, which are made larger than any free
// memory earlier tests may have left in the heap: a WAVE file of 60 MB, and
// the tune with its last page claiming just under the sample bound.
TEST(DamagedTune, RunningOutOfMemoryWhileDecodingGivesNone) {
  VtLoopGame host{nullptr};
  TempFolder folder;
  // Six minutes of stereo silence: the samples are a hole in a sparse file.
  const std::string wave = folder / "long.wav";
  const size_t waveBytes = size_t{60} << 20;
  WriteBytes(wave, Riff(Chunk("fmt ", FmtBody(1, 2, 44100, 16))) + "data" + Le32(static_cast<uint32_t>(waveBytes)));
  std::filesystem::resize_file(wave, 44 + waveBytes);
  int tuneChannels = 0;
  ASSERT_GT(Frames(host, Tune, tuneChannels), 0);
  const std::string tune = folder / "Zirevuvi.ogg";
  WriteBytes(tune, ClaimingFrames(ReadBytes(Tune), static_cast<int64_t>(MaxSampleBytes / (2 * tuneChannels)) - 1));

  for (const std::string& path : {wave, tune}) {
    SCOPED_TRACE(path);
    int channels = 0;
    ASSERT_GT(Frames(host, path, channels), 0);  // with memory enough
    const LimitedOutcome run = RunLimited(
        [&] {
          int ignored = 0;
          return Frames(host, path, ignored) == -1 ? None : Sound;
        },
        size_t{4} << 20, TimeLimit);
    ASSERT_TRUE(run.inTime);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, None);
  }
}

}  // namespace
