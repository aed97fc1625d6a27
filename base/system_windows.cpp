// The operating system's calls on Windows: wide (UTF-16) paths converted
// from and to the program's UTF-8 at each call, files always binary.
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "base/system.h"
#include "base/system_windows.h"

// Both separators are accepted, so a backslash always splits a path here.
const char vt_system_PathSeparators[] = "/\\";

// The first call, with no buffer, returns the number of wide characters needed; the second call
// fills them. Empty input returns early, since a zero length cannot be sized this way.
std::wstring vt_windows_Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// Works like vt_windows_Wide in reverse: a sizing call, then a filling call.
std::string vt_windows_Utf8(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
  return utf8;
}

// Maps Windows errors onto errno so that strerror and callers checking errno see POSIX codes. For
// example, ERROR_ALREADY_EXISTS from CreateDirectoryW becomes the EEXIST that vt_system_MakeFolder
// promises. Sharing and lock violations count as EACCES, and any error not listed becomes EIO.
int vt_windows_Errno() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// A drive path needs a separator after the colon, so "C:x", which is relative to that drive's
// current folder, is not absolute. Two leading separators mark a share, as in "//server/x". A
// single leading "\x" is not absolute.
bool vt_system_IsAbsolute(const std::string& path) {
  const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && IsSeparator(path[2]);
  const bool share = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  return drive || share;
}

FILE* vt_system_OpenFile(const std::string& path, const char* mode) {
  std::wstring how = vt_windows_Wide(mode);
  // For example, "r+" becomes "r+b", which turns off CRLF translation.
  if (how.find(L'b') == std::wstring::npos) how += L'b';
  return ::_wfopen(vt_windows_Wide(path).c_str(), how.c_str());
}

bool vt_system_IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(vt_windows_Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool vt_system_FileStamp(const std::string& path, long long& size, long long& modifiedNanoseconds) {
  WIN32_FILE_ATTRIBUTE_DATA info{};
  if (!::GetFileAttributesExW(vt_windows_Wide(path).c_str(), GetFileExInfoStandard, &info)) return false;
  size = static_cast<long long>(uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow);
  const uint64_t ticks = uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 | info.ftLastWriteTime.dwLowDateTime;
  // Ticks count from 1601, not from the Unix epoch, so a stamp compares only with other stamps
  // from this function. For example, 3 ticks give 300 ns.
  modifiedNanoseconds = static_cast<long long>(ticks) * 100;  // counted in 100 ns
  return true;
}

// A folder under the user's own profile is theirs alone already.
bool vt_system_MakeFolder(const std::string& path) {
  if (::CreateDirectoryW(vt_windows_Wide(path).c_str(), nullptr)) return true;
  // errno comes from GetLastError, for example EEXIST when something is already in the way.
  errno = vt_windows_Errno();
  return false;
}

std::string vt_system_Executable() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A null module names the running executable. When the buffer is too small, the path is cut
    // off and the length equals the buffer size, so the buffer doubles: 260, 520, up to 33280,
    // after which a path that still fills it gives "".
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) return vt_windows_Utf8(path.substr(0, length));
    if (path.size() >= 32768) return "";  // the longest path Windows has
    path.resize(path.size() * 2);
  }
}

std::tm vt_system_LocalTime(std::time_t moment) {
  std::tm local{};
  ::localtime_s(&local, &moment);
  return local;
}

void vt_system_SetEnvironmentDefault(const char* name, const char* value) {
  // _putenv_s always overwrites, so the getenv check keeps a value already set, as setenv with 0
  // does on POSIX.
  if (!std::getenv(name)) ::_putenv_s(name, value);
}

// Windows has no SIGPIPE: a write to a closed pipe fails with EPIPE.
void vtIgnoreBrokenPipe() {}
