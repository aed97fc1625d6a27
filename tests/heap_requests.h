// The program's malloc family replaced by one that tells the calling
// thread's observer, when it has one, about every request and then hands
// over to the C library's own allocator. Requests from libraries (libpng,
// zlib, the OpenGL driver) are seen as well as the program's own. Include
// in one file of a program only.
#pragma once

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void __libc_free(void* memory);
}

namespace heap {

// Called with the bytes of each request (calloc's count times size) made on
// this thread; per thread, so that driver and audio threads do not count.
inline thread_local void (*requestObserver)(size_t bytes) = nullptr;

inline void Report(size_t bytes) {
  if (requestObserver) requestObserver(bytes);
}

}  // namespace heap

extern "C" {
void* malloc(size_t size) {
  heap::Report(size);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  heap::Report(count * size);
  return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) {
  heap::Report(size);
  return __libc_realloc(memory, size);
}
void free(void* memory) { __libc_free(memory); }
}
