// The byte-level work behind the host's file services: reading a whole
// stream, decoding a text file, and replacing a file without ever leaving a
// half-written one behind.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "host/vantel_types.h"

// The rest of an open stream, read in blocks of 4096 bytes until a block
// comes back short.
std::string vt_files_ReadStream(FILE* file);

// The most a whole-file read of a data file takes in; a longer file reads
// as none.
inline constexpr size_t vt_files_MaxDataBytes = size_t{64} << 20;

// Opens a file for reading only when it is a regular file; null for
// anything else (missing, unreadable, a folder, a FIFO, a device) with errno
// saying why, EINVAL for a file that is not regular. Never blocks on a FIFO.
FILE* vt_files_OpenRegular(const std::string& path);

// The most a state file may hold: a real one is a few hundred bytes, and
// anything longer is damage, read as no saved state.
inline constexpr size_t vt_files_MaxStateBytes = 64 * 1024;

// The whole content of a regular file of at most maxBytes; empty for
// anything else (missing, unreadable, a FIFO, a device, a folder, or
// larger). Never blocks on a FIFO, never reads more than maxBytes + 1.
std::string vt_files_ReadSmallFile(const std::string& path, size_t maxBytes);

// Decodes the bytes of a text file: UTF-16 after a byte-order mark (either
// order, a trailing odd byte dropped), otherwise UTF-8 with or without its
// mark, and when that is not valid UTF-8, one character per byte.
String vt_files_DecodeText(const unsigned char* bytes, size_t count);

// Replaces the file at path with the bytes: they go to a new temporary file
// beside it, which is flushed to disk and then renamed over the file, so the
// file always holds either its previous content or the whole new one. When
// path is a symbolic link, the file it leads to is replaced and the link
// stays. The new file keeps the permission bits of the one it replaces.
// Returns 0; -1 when the file is not a regular file, is not writable (its
// write permission taken away), or the new file cannot be created or put in
// place; -2 when not every byte could be written and flushed. On failure the
// previous file is untouched and no temporary file remains.
int vt_files_ReplaceFile(const std::string& path, const std::string& bytes);
