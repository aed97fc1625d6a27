// Any bytes given to the WAV reader give none or a block of exactly the
// size it reports, at most the sample bound.
#include <cstdlib>
#include <cstring>

#include "audio/sample_readers.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = FuzzFile(data, size);
  if (!file) return 0;
  int length = 0, channels = 0, format = 0, hertz = 0;
  unsigned char* block = LoadWAV(file, length, channels, format, hertz);
  std::fclose(file);
  if (block) {
    if (length < 0 || channels <= 0 || format <= 0) std::abort();
    // Touch every reported byte: the sanitizer catches a block that is shorter.
    const size_t bytes = static_cast<size_t>(length) * static_cast<size_t>(channels) * static_cast<size_t>(format);
    if (bytes > MaxSampleBytes) std::abort();
    volatile unsigned char sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = static_cast<unsigned char>(sum + block[i]);
    std::free(block);
  }
  return 0;
}
