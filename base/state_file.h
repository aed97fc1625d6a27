// The byte-level work behind the host's file services: reading a whole
// stream, decoding a text file, and replacing a file without ever leaving a
// half-written one behind.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/vantel_types.h"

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

// The folder a path is in: "." for a bare name, "/" for a name at the root.
std::string vt_files_FolderOf(const std::string& path);

// Replaces the file at path with the bytes: they go to a new temporary file
// beside it, which is flushed to disk and then renamed over the file, so the
// file always holds either its previous content or the whole new one. When
// path is a symbolic link, the file it leads to is replaced and the link
// stays. The new file keeps the permission bits of the one it replaces.
// Returns 0; -1 when the file is not a regular file, is not writable (its
// write permission taken away), or the new file cannot be created or put in
// place; -2 when not every byte could be written and flushed. On failure the
// previous file is untouched and no temporary file remains, and why (when
// asked) says what failed in a few words.
int vt_files_ReplaceFile(const std::string& path, const std::string& bytes, std::string* why = nullptr);

// Called after vt_files_ReplaceFile has put a file in place: a platform
// whose files live in a cache of another store (the browser's) writes them
// through from there. None by default.
void vt_files_SetReplacedHook(void (*hook)());

// Removes the temporary files vt_files_ReplaceFile names for each of these
// files (the name, a dot and six letters or digits, a regular file) that a
// save killed before its rename left behind. Only a save that holds the
// folder's lock calls it: no other save is running then.
void vt_files_RemoveLeftovers(const std::vector<std::string>& files);

// How long a save waits for another copy of the game to finish its own.
inline constexpr std::chrono::milliseconds vt_files_SaveLockWait{1000};

// An advisory lock on a folder (flock; on Windows LockFileEx on a lock file
// in it), held while the object lives. Every
// save takes it on the state file's folder, so that copies of the game
// sharing the folder read, merge and write one after another. The wait is
// bounded: a lock not had by then (or not to be had at all, as on a folder
// that cannot be opened) is simply not held.
class VtFolderLock {
 public:
  VtFolderLock(const std::string& folder, std::chrono::milliseconds wait);
  ~VtFolderLock();
  VtFolderLock(VtFolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
  VtFolderLock(const VtFolderLock&) = delete;
  VtFolderLock& operator=(const VtFolderLock&) = delete;
  VtFolderLock& operator=(VtFolderLock&&) = delete;

  bool Held() const { return fd >= 0; }

 private:
  intptr_t fd = -1;  // the open folder (on Windows the lock file's handle), while locked
};

// A file name as it may be printed: control characters, backslashes and
// bytes that are not UTF-8 become \xNN (a backslash as \\, except on Windows,
// where it separates folders), so that a name can neither move the
// terminal's cursor nor pass for another name.
std::string vt_files_Printable(std::string_view name);
