// The state file's work on Windows: wide paths, handles opened binary, a
// temporary file moved over the old one with MoveFileExW, and LockFileEx on
// a lock file in the folder.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

#include "base/state_file.h"
#include "base/state_file_parts.h"
#include "base/system_windows.h"

namespace {

// The lock file every save of the folder locks.
constexpr const char* LockFileName = ".vantellock";
// How often a waiting save tries the lock again.
constexpr std::chrono::milliseconds LockRetry{10};
// How many temporary names a save tries before it gives up.
constexpr int TemporaryAttempts = 100;

// A handle of the regular file at path, opened for reading, and its size;
// INVALID_HANDLE_VALUE for anything else, with errno set. Other programs
// may still read, write, rename or delete the file meanwhile, as on Linux.
HANDLE OpenRegularHandle(const std::string& path, uint64_t& size) {
  const HANDLE file = ::CreateFileW(vt_windows_Wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    errno = vt_windows_Errno();
    return file;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info) || ::GetFileType(file) != FILE_TYPE_DISK ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    ::CloseHandle(file);
    errno = folder ? EISDIR : EINVAL;
    return INVALID_HANDLE_VALUE;
  }
  size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
  return file;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD wrote = 0;
    if (!::WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

// A new file beside target named as vt_files_IsTemporaryOf expects, created
// for writing; INVALID_HANDLE_VALUE when none can be.
HANDLE CreateTemporary(const std::string& target, std::string& name) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::mt19937 random(device());
  std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    name = target + ".";
    for (size_t i = 0; i < vt_files_TemporaryLetters; ++i) name += letters[pick(random)];
    const HANDLE file = ::CreateFileW(vt_windows_Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  ::SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

FILE* vt_files_OpenRegular(const std::string& path) {
  uint64_t size = 0;
  const HANDLE file = OpenRegularHandle(path, size);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    ::CloseHandle(file);
    return nullptr;
  }
  FILE* stream = ::_fdopen(fd, "rb");
  if (!stream) ::_close(fd);
  return stream;
}

std::string vt_files_ReadSmallFile(const std::string& path, size_t maxBytes) {
  uint64_t size = 0;
  const HANDLE file = OpenRegularHandle(path, size);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  if (size <= maxBytes) {
    // One byte more than allowed shows a file that grew past the bound.
    bytes.resize(maxBytes + 1);
    size_t done = 0;
    while (done < bytes.size()) {
      DWORD got = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
      if (!::ReadFile(file, bytes.data() + done, chunk, &got, nullptr) || got == 0) break;
      done += got;
    }
    bytes.resize(done <= maxBytes ? done : 0);
  }
  ::CloseHandle(file);
  return bytes;
}

int vt_files_ReplaceFile(const std::string& path, const std::string& bytes, std::string* why) {
  const std::wstring target = vt_windows_Wide(path);
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return vt_files_Failed(-1, why, std::strerror(EISDIR));
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return vt_files_Failed(-1, why, "the file is read-only");

  std::string temporary;
  const HANDLE file = CreateTemporary(path, temporary);
  if (file == INVALID_HANDLE_VALUE) return vt_files_Failed(-1, why, std::strerror(vt_windows_Errno()));
  const bool written = WriteAll(file, bytes) && ::FlushFileBuffers(file);
  const int writeError = vt_windows_Errno();
  const bool closed = ::CloseHandle(file);
  const std::wstring wideTemporary = vt_windows_Wide(temporary);
  if (!written || !closed) {
    ::DeleteFileW(wideTemporary.c_str());
    return vt_files_Failed(-2, why, std::strerror(written ? vt_windows_Errno() : writeError));
  }
  // Replacing in one step, flushed before it returns.
  if (!::MoveFileExW(wideTemporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const int moveError = vt_windows_Errno();
    ::DeleteFileW(wideTemporary.c_str());
    return vt_files_Failed(-1, why, std::strerror(moveError));
  }
  vt_files_Replaced();
  return 0;
}

void vt_files_RemoveLeftoversIn(const std::string& folder, const std::vector<std::string>& names) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW(vt_windows_Wide(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string found = vt_windows_Utf8(entry.cFileName);
    bool ours = false;
    for (const std::string& name : names) ours = ours || vt_files_IsTemporaryOf(found, name);
    const bool regular = (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    if (ours && regular) ::DeleteFileW(vt_windows_Wide(folder + "\\" + found).c_str());
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
}

VtFolderLock::VtFolderLock(const std::string& folder, std::chrono::milliseconds wait) {
  if (folder.empty()) return;
  const HANDLE file = ::CreateFileW(vt_windows_Wide(folder + "\\" + LockFileName).c_str(),
                                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  for (;;) {
    OVERLAPPED whole{};
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
      fd = reinterpret_cast<intptr_t>(file);
      return;
    }
    if (::GetLastError() != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(LockRetry);
  }
  ::CloseHandle(file);
}

VtFolderLock::~VtFolderLock() {
  if (fd >= 0) ::CloseHandle(reinterpret_cast<HANDLE>(fd));  // closing the handle lets the lock go
}
