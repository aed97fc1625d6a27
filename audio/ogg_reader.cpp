#include <sys/types.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdlib>

#include "audio/sample_readers.h"

namespace {

constexpr int kBytesPerSample = 2;  // signed 16-bit little-endian, as OpenAL takes it

// The decoder reads the caller's open file through these and never closes it.
size_t ReadFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<FILE*>(file));
}
int SeekFile(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}
long TellFile(void* file) { return static_cast<long>(ftello(static_cast<FILE*>(file))); }
const ov_callbacks kFileCallbacks = {ReadFile, SeekFile, nullptr, TellFile};

// A growing block of whole sample frames, never larger than MaxSampleBytes.
class SampleBlock {
 public:
  explicit SampleBlock(size_t frameBytes) : frameBytes(frameBytes), limit(MaxSampleBytes / frameBytes * frameBytes) {}
  ~SampleBlock() { std::free(data); }
  SampleBlock(const SampleBlock&) = delete;
  SampleBlock& operator=(const SampleBlock&) = delete;

  // Makes room for at least one more frame; false when the block is at its
  // limit or memory runs out.
  bool Grow(size_t wanted) {
    if (used < capacity) return true;
    size_t next = capacity ? capacity * 2 : wanted;
    if (next < wanted) next = wanted;
    next = next / frameBytes * frameBytes;
    if (next > limit) next = limit;
    if (next <= capacity) return false;
    auto* grown = static_cast<unsigned char*>(std::realloc(data, next));
    if (!grown) return false;
    data = grown;
    capacity = next;
    return true;
  }
  unsigned char* Free() { return data + used; }
  size_t Room() const { return capacity - used; }
  unsigned char* Take() {
    unsigned char* taken = data;
    data = nullptr;
    return taken;
  }

  const size_t frameBytes;
  const size_t limit;
  unsigned char* data = nullptr;
  size_t capacity = 0;
  size_t used = 0;
};

// Decodes every frame of the stream into the block; false when the stream
// holds more than the block may take, or memory runs out. A chained stream
// whose later part changes the channel count or rate ends there.
bool DecodeAll(OggVorbis_File& vorbis, int firstChannels, long firstRate, SampleBlock& block, size_t expectedBytes) {
  for (;;) {
    if (!block.Grow(expectedBytes)) {
      // At the limit: the stream is too long only if it has more to give.
      char probe[64];
      int link = 0;
      return block.Room() == 0 && ov_read(&vorbis, probe, sizeof probe, 0, kBytesPerSample, 1, &link) <= 0;
    }
    int link = 0;
    const int room = static_cast<int>(block.Room() < (1u << 20) ? block.Room() : (1u << 20));
    const long got = ov_read(&vorbis, reinterpret_cast<char*>(block.Free()), room, 0, kBytesPerSample, 1, &link);
    if (got == OV_HOLE) continue;  // damaged pages skipped; decoding goes on after them
    if (got <= 0) return true;     // the end, or damage the decoder cannot pass
    const vorbis_info* now = ov_info(&vorbis, link);
    if (!now || now->channels != firstChannels || now->rate != firstRate) return true;
    block.used += static_cast<size_t>(got);
  }
}

}  // namespace

unsigned char* LoadOGG(FILE* file, int& length, int& channels, int& format, int& hertz) {
  OggVorbis_File vorbis;
  if (ov_open_callbacks(file, &vorbis, nullptr, 0, kFileCallbacks) != 0) return nullptr;
  const vorbis_info* info = ov_info(&vorbis, -1);
  unsigned char* data = nullptr;
  if (info && info->channels > 0) {
    const int firstChannels = info->channels;
    const long firstRate = info->rate;
    SampleBlock block(static_cast<size_t>(firstChannels) * kBytesPerSample);
    // The length the last page claims, when the stream is seekable: enough
    // to refuse an oversized tune before decoding, and to size the block.
    const ogg_int64_t claimedFrames = ov_pcm_total(&vorbis, -1);
    const bool tooLong = claimedFrames > 0 && static_cast<uint64_t>(claimedFrames) > block.limit / block.frameBytes;
    const size_t expectedBytes = claimedFrames > 0 && !tooLong ? static_cast<size_t>(claimedFrames) * block.frameBytes
                                                               : block.frameBytes * 4096;
    if (!tooLong && DecodeAll(vorbis, firstChannels, firstRate, block, expectedBytes) && block.used > 0) {
      length = static_cast<int>(block.used / block.frameBytes);
      channels = firstChannels;
      format = kBytesPerSample;
      hertz = static_cast<int>(firstRate);
      data = block.Take();
    }
  }
  ov_clear(&vorbis);
  return data;
}
