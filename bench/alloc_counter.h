// Counts heap allocations made on the calling thread while counting is on.
// The program's malloc family is replaced (tests/heap_requests.h) by one that
// counts and then hands over to the C library's own allocator; operator new
// allocates through malloc, so C++ allocations are counted too, and once
// more on their own
// (the game is C++; the OpenGL driver and the X library allocate with
// malloc). Include in one file of a program only.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "tests/heap_requests.h"

namespace bench {

inline thread_local bool countingAllocations = false;
inline thread_local long allocationCount = 0;
inline thread_local long newCount = 0;

// Counts the allocations of its own thread from construction to Count().
class AllocationScope {
 public:
  AllocationScope() : start(allocationCount), newStart(newCount) {
    countingAllocations = true;
    heap::requestObserver = [](size_t) { ++allocationCount; };
  }
  ~AllocationScope() {
    countingAllocations = false;
    heap::requestObserver = nullptr;
  }
  long Count() const { return allocationCount - start; }
  long NewCount() const { return newCount - newStart; }

 private:
  long start, newStart;
};

}  // namespace bench

void* operator new(size_t size) {
  if (bench::countingAllocations) ++bench::newCount;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
