#include <sys/types.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/sample_readers.h"

namespace {

constexpr int BytesPerSample = 2;  // signed 16-bit little-endian, as OpenAL takes it

// Decoded samples reach the sink in pieces of about this size.
constexpr size_t PieceBytes = 64 * 1024;

// The decoder reads the caller's open file through these and never closes it.
size_t ReadFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<FILE*>(file));
}
int SeekFile(void* file, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}
long TellFile(void* file) { return static_cast<long>(ftello(static_cast<FILE*>(file))); }
const ov_callbacks FileCallbacks = {ReadFile, SeekFile, nullptr, TellFile};

// A growing block of whole sample frames, sized from the claimed length.
class BlockSink : public OggSink {
 public:
  ~BlockSink() override { std::free(data); }

  bool Begin(int channels, int, size_t claimedBytes) override {
    frameBytes = static_cast<size_t>(channels) * BytesPerSample;
    return Reserve(claimedBytes ? claimedBytes : frameBytes * 4096);
  }
  bool Put(const unsigned char* bytes, size_t count) override {
    if (used + count > capacity && !Reserve(capacity * 2 > used + count ? capacity * 2 : used + count)) return false;
    std::memcpy(data + used, bytes, count);
    used += count;
    return true;
  }
  unsigned char* Take() {
    unsigned char* taken = data;
    data = nullptr;
    return taken;
  }

  size_t frameBytes = 0;
  size_t used = 0;

 private:
  bool Reserve(size_t bytes) {
    if (bytes > MaxSampleBytes) bytes = MaxSampleBytes;
    if (bytes <= capacity) return false;
    auto* grown = static_cast<unsigned char*>(std::realloc(data, bytes));
    if (!grown) return false;
    data = grown;
    capacity = bytes;
    return true;
  }

  unsigned char* data = nullptr;
  size_t capacity = 0;
};

}  // namespace

bool DecodeOGG(FILE* file, OggSink& sink, OggStreamInfo& stream) {
  OggVorbis_File vorbis;
  if (ov_open_callbacks(file, &vorbis, nullptr, 0, FileCallbacks) != 0) return false;
  bool decoded = false;
  const vorbis_info* info = ov_info(&vorbis, -1);
  if (info && info->channels > 0) {
    stream.channels = info->channels;
    stream.hertz = static_cast<int>(info->rate);
    const size_t frameBytes = static_cast<size_t>(stream.channels) * BytesPerSample;
    const size_t limit = MaxSampleBytes / frameBytes * frameBytes;
    // The length the last page claims, when the stream is seekable: enough
    // to refuse an oversized tune before decoding, and to size the sink.
    const ogg_int64_t claimedFrames = ov_pcm_total(&vorbis, -1);
    const bool tooLong = claimedFrames > 0 && static_cast<uint64_t>(claimedFrames) > limit / frameBytes;
    const size_t claimedBytes = claimedFrames > 0 && !tooLong ? static_cast<size_t>(claimedFrames) * frameBytes : 0;
    if (!tooLong && sink.Begin(stream.channels, stream.hertz, claimedBytes)) {
      static thread_local char piece[PieceBytes];
      size_t filled = 0;
      decoded = true;
      for (;;) {
        int link = 0;
        const long got = ov_read(&vorbis, piece + filled, static_cast<int>(PieceBytes - filled), 0, BytesPerSample,
                                 1, &link);
        if (got == OV_HOLE) continue;  // damaged pages skipped; decoding goes on after them
        // The end, damage the decoder cannot pass, or a chained part that
        // changes the channel count or rate: the stream ends there.
        const vorbis_info* now = got > 0 ? ov_info(&vorbis, link) : nullptr;
        const bool ended = !now || now->channels != stream.channels || now->rate != info->rate;
        if (!ended) {
          if (stream.bytes + filled + static_cast<size_t>(got) > limit) {
            decoded = false;  // more than one sound may hold
            break;
          }
          filled += static_cast<size_t>(got);
        }
        if (filled > 0 && (ended || PieceBytes - filled < 4096)) {
          if (!sink.Put(reinterpret_cast<unsigned char*>(piece), filled)) {
            decoded = false;
            break;
          }
          stream.bytes += filled;
          filled = 0;
        }
        if (ended) break;
      }
      decoded = decoded && stream.bytes > 0;
    }
  }
  ov_clear(&vorbis);
  return decoded;
}

unsigned char* LoadOGG(FILE* file, int& length, int& channels, int& format, int& hertz) {
  BlockSink block;
  OggStreamInfo stream;
  if (!DecodeOGG(file, block, stream)) return nullptr;
  length = static_cast<int>(stream.bytes / block.frameBytes);
  channels = stream.channels;
  format = BytesPerSample;
  hertz = stream.hertz;
  return block.Take();
}
