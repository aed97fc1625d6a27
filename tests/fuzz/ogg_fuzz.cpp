// Any bytes given to the Ogg reader give none or a block of exactly the
// size it reports, holding at least one frame and at most the sample bound.
#include <cstdlib>

#include "audio/sample_readers.h"
#include "tests/fuzz/fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = FuzzFile(data, size);
  if (!file) return 0;
  int length = 0, channels = 0, format = 0, hertz = 0;
  unsigned char* block = LoadOGG(file, length, channels, format, hertz);
  std::fclose(file);
  if (block) {
    if (length < 0 || channels <= 0 || format != 2) std::abort();
    const size_t bytes = static_cast<size_t>(length) * static_cast<size_t>(channels) * 2;
    if (bytes == 0 || bytes > MaxSampleBytes) std::abort();
    volatile unsigned char sum = 0;
    for (size_t i = 0; i < bytes; ++i) sum = static_cast<unsigned char>(sum + block[i]);
    std::free(block);
  }
  return 0;
}
