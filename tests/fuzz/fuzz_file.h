// Hands fuzz input to the readers as a real open file (in memory), so that
// reads, seeks past the end and end-of-file behave as they do on disk.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

inline FILE* FuzzFile(const uint8_t* data, size_t size) {
  const int fd = memfd_create("fuzz-input", 0);
  if (fd < 0) return nullptr;
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(fd, data + done, size - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  lseek(fd, 0, SEEK_SET);
  FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}
