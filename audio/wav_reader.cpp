#include <sys/types.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/sample_readers.h"

namespace {

// A failed read gives an empty tag.
bool ReadTag(FILE* file, char tag[4]) {
  if (std::fread(tag, 1, 4, file) == 4) return true;
  std::memset(tag, 0, 4);
  return false;
}

bool TagIs(const char tag[4], const char* expected) { return std::memcmp(tag, expected, 4) == 0; }

// Little-endian numbers; a failed read gives all bits set (-1 as a signed value).
uint32_t Read32(FILE* file) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return UINT32_MAX;
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint16_t Read16(FILE* file) {
  unsigned char b[2];
  if (std::fread(b, 1, 2, file) != 2) return UINT16_MAX;
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

bool Skip(FILE* file, uint64_t count) { return fseeko(file, static_cast<off_t>(count), SEEK_CUR) == 0; }

// Reads exactly size bytes into a new block, growing it only as data really
// arrives, so a chunk that claims more than the file holds costs no more
// memory than the file itself. Null when the file ends first, or when memory
// runs out (outOfMemory then set).
unsigned char* ReadBlock(FILE* file, size_t size, bool& outOfMemory) {
  const size_t step = 1 << 20;
  size_t capacity = size < step ? size : step;
  auto* block = static_cast<unsigned char*>(std::malloc(capacity ? capacity : 1));
  outOfMemory = !block;
  size_t done = 0;
  while (block && done < size) {
    if (done == capacity) {
      capacity = capacity * 2 < size ? capacity * 2 : size;
      auto* grown = static_cast<unsigned char*>(std::realloc(block, capacity));
      if (!grown) {
        outOfMemory = true;
        break;
      }
      block = grown;
    }
    const size_t got = std::fread(block + done, 1, capacity - done, file);
    if (got == 0) break;
    done += got;
  }
  if (done == size) return block;
  std::free(block);
  return nullptr;
}

}  // namespace

unsigned char* LoadWAV(FILE* file, int& length, int& channels, int& format, int& hertz) {
  char tag[4];
  ReadTag(file, tag);
  if (!TagIs(tag, "RIFF")) return nullptr;
  Read32(file);  // the RIFF size; the chunks themselves say where the data is
  ReadTag(file, tag);
  if (!TagIs(tag, "WAVE")) return nullptr;
  ReadTag(file, tag);
  if (!TagIs(tag, "fmt ")) return nullptr;

  const uint32_t fmtSize = Read32(file);
  if (Read16(file) != 1) return nullptr;  // only plain PCM
  const int wavChannels = Read16(file);
  const int wavHertz = static_cast<int>(Read32(file));
  Read32(file);  // bytes per second
  Read16(file);  // block alignment
  const int wavFormat = Read16(file) / 8;
  if (fmtSize != UINT32_MAX && fmtSize > 16 && !Skip(file, fmtSize - 16)) return nullptr;

  // Without channels or whole bytes per sample there are no frames to count.
  const int frameBytes = wavChannels * wavFormat;
  if (frameBytes == 0) return nullptr;

  for (;;) {
    ReadTag(file, tag);
    if (std::feof(file) || std::ferror(file)) return nullptr;
    const uint32_t size = Read32(file);
    if (!TagIs(tag, "data")) {
      // Chunk sizes are unsigned, so the loop only ever moves forward; an odd
      // chunk is followed by the pad byte RIFF requires.
      if (!Skip(file, static_cast<uint64_t>(size) + (size & 1))) return nullptr;
      continue;
    }
    if (size > MaxSampleBytes) return nullptr;
    bool outOfMemory = false;
    unsigned char* block = ReadBlock(file, size, outOfMemory);
    if (outOfMemory) return nullptr;
    if (!block) continue;  // a truncated data chunk: the loop ends at the end of the file
    length = static_cast<int>(size / static_cast<uint32_t>(frameBytes));
    channels = wavChannels;
    format = wavFormat;
    hertz = wavHertz;
    return block;
  }
}
