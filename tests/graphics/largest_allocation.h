// The largest heap request made on the calling thread while watching.
// Include in one file of a program only (see heap_requests.h).
#pragma once

#include <algorithm>

#include "tests/heap_requests.h"

namespace gfxtest {

inline thread_local size_t largestAllocation = 0;

// Watches the requests of its own thread from construction to destruction.
class LargestAllocationScope {
 public:
  LargestAllocationScope() {
    largestAllocation = 0;
    heap::requestObserver = [](size_t bytes) { largestAllocation = std::max(largestAllocation, bytes); };
  }
  ~LargestAllocationScope() { heap::requestObserver = nullptr; }
  size_t Bytes() const { return largestAllocation; }
};

}  // namespace gfxtest
