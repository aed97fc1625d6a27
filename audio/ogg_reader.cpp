#include <climits>
#include <cstdint>
#include <cstdlib>

#include "audio/sample_readers.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

// Room kept free for one more Vorbis frame: no frame holds more than 4096
// samples per channel.
constexpr size_t kFrameRoom = 4096;

// The whole decoded stream must stay addressable as one sound buffer, whose
// size OpenAL takes as an int.
constexpr size_t kMaxSamples = INT_MAX / sizeof(int16_t);

int16_t* DecodeAll(stb_vorbis* decoder, int channels, int& frames) {
  size_t capacity = static_cast<size_t>(channels) * kFrameRoom;
  auto* block = static_cast<int16_t*>(std::malloc(capacity * sizeof(int16_t)));
  size_t used = 0;
  frames = 0;
  while (block) {
    const int room = static_cast<int>(capacity - used);
    const int got = stb_vorbis_get_frame_short_interleaved(decoder, channels, block + used, room);
    if (got <= 0) return block;
    frames += got;
    used += static_cast<size_t>(got) * static_cast<size_t>(channels);
    if (capacity - used < static_cast<size_t>(channels) * kFrameRoom) {
      if (capacity * 2 > kMaxSamples) break;
      capacity *= 2;
      auto* grown = static_cast<int16_t*>(std::realloc(block, capacity * sizeof(int16_t)));
      if (!grown) break;
      block = grown;
    }
  }
  std::free(block);
  return nullptr;
}

}  // namespace

unsigned char* LoadOGG(FILE* file, int& length, int& channels, int& format, int& hertz) {
  int error = 0;
  stb_vorbis* decoder = stb_vorbis_open_file(file, 0, &error, nullptr);
  if (!decoder) return nullptr;
  const stb_vorbis_info info = stb_vorbis_get_info(decoder);
  int frames = 0;
  int16_t* block = info.channels > 0 ? DecodeAll(decoder, info.channels, frames) : nullptr;
  stb_vorbis_close(decoder);
  if (!block) return nullptr;
  length = frames;
  channels = info.channels;
  format = 2;
  hertz = static_cast<int>(info.sample_rate);
  return reinterpret_cast<unsigned char*>(block);
}
