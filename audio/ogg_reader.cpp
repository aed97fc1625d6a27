#include <ogg/ogg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/sample_readers.h"
#include "base/state_file.h"

namespace {

constexpr int BytesPerSample = 2;  // signed 16-bit little-endian, as OpenAL takes it

// Decoded samples reach the sink in pieces of about this size.
constexpr size_t PieceBytes = 64 * 1024;

// What is read at a time while looking for the end of the stream.
constexpr size_t ScanBytes = 64 * 1024;

// The part of the caller's open file the decoder sees: up to the end of the
// stream's last whole Ogg page. Whatever follows is never shown to it: the
// decoder looks for the last page by scanning backward from the end, which
// over a long tail of junk or zeros takes time growing with the square of
// its length.
struct StreamView {
  FILE* file;
  off_t end;
};

// Where the last whole, intact page of the Ogg stream in the file ends (0
// when there is none), found in one pass over the file with libogg's own
// page search; the file is left where it was.
off_t LastPageEnd(FILE* file) {
  const off_t start = ftello(file);
  if (start < 0) return 0;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  off_t at = start, end = 0;
  for (;;) {
    ogg_page page;
    const long step = ogg_sync_pageseek(&sync, &page);
    if (step != 0) {
      at += step > 0 ? step : -step;
      if (step > 0) end = at;
      continue;
    }
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ScanBytes));
    const size_t got = buffer ? std::fread(buffer, 1, ScanBytes, file) : 0;
    if (got == 0) break;
    ogg_sync_wrote(&sync, static_cast<long>(got));
  }
  ogg_sync_clear(&sync);
  std::clearerr(file);
  fseeko(file, start, SEEK_SET);
  return end;
}

// Whether the open file is a regular file no larger than a data file may be.
bool WithinDataBound(FILE* file) {
  struct stat info {};
  return ::fstat(::fileno(file), &info) == 0 && S_ISREG(info.st_mode) &&
         static_cast<uint64_t>(info.st_size) <= vt_files_MaxDataBytes;
}

// The decoder reads the view through these and never closes the file.
size_t ReadView(void* buffer, size_t size, size_t count, void* source) {
  const StreamView& view = *static_cast<StreamView*>(source);
  const off_t at = ftello(view.file);
  if (at < 0 || at >= view.end || size == 0) return 0;
  const size_t left = static_cast<size_t>(view.end - at) / size;
  return std::fread(buffer, size, count < left ? count : left, view.file);
}
int SeekView(void* source, ogg_int64_t offset, int whence) {
  const StreamView& view = *static_cast<StreamView*>(source);
  if (whence == SEEK_END) return fseeko(view.file, view.end + static_cast<off_t>(offset), SEEK_SET);
  return fseeko(view.file, static_cast<off_t>(offset), whence);
}
long TellView(void* source) { return static_cast<long>(ftello(static_cast<StreamView*>(source)->file)); }
const ov_callbacks ViewCallbacks = {ReadView, SeekView, nullptr, TellView};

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
  if (!WithinDataBound(file)) return false;
  StreamView view{file, LastPageEnd(file)};
  if (view.end == 0) return false;
  OggVorbis_File vorbis;
  if (ov_open_callbacks(&view, &vorbis, nullptr, 0, ViewCallbacks) != 0) return false;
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
