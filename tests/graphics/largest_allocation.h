// The largest heap request made on the calling thread while watching. The
// program's malloc family is replaced by one that notes request sizes and
// hands over to the C library's allocator, so requests from libpng and zlib
// are seen as well as the program's own. Include in one file of a program.
#pragma once

#include <algorithm>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void __libc_free(void* memory);
}

namespace gfxtest {

inline thread_local bool watchingAllocations = false;
inline thread_local size_t largestAllocation = 0;

inline void NoteAllocation(size_t bytes) {
  if (watchingAllocations) largestAllocation = std::max(largestAllocation, bytes);
}

// Watches the requests of its own thread from construction to destruction.
class LargestAllocationScope {
 public:
  LargestAllocationScope() {
    largestAllocation = 0;
    watchingAllocations = true;
  }
  ~LargestAllocationScope() { watchingAllocations = false; }
  size_t Bytes() const { return largestAllocation; }
};

}  // namespace gfxtest

extern "C" {
void* malloc(size_t size) {
  gfxtest::NoteAllocation(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  gfxtest::NoteAllocation(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) {
  gfxtest::NoteAllocation(size);
  return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}
