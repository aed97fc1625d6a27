// The operating system's calls on Linux and other POSIX systems.
#include <csignal>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "base/errors.h"
#include "base/system.h"

namespace {

// Folders the game creates hold the player's progress: private to them.
constexpr mode_t PrivateFolderMode = 0700;

}  // namespace

const char vt_system_PathSeparators[] = "/";

// Only a leading slash counts, so the empty path is relative.
bool vt_system_IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

FILE* vt_system_OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool vt_system_IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool vt_system_FileStamp(const std::string& path, long long& size, long long& modifiedNanoseconds) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  size = info.st_size;
  // Seconds and nanoseconds combine into one count; 2 s and 500 ns give 2000000500.
  modifiedNanoseconds = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  return true;
}

// The process's umask can remove further bits from 0700. On failure mkdir sets errno itself, for
// example to EEXIST.
bool vt_system_MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), PrivateFolderMode) == 0; }

std::string vt_system_Executable() {
  std::error_code error;
  // canonical resolves the /proc/self/exe link to the executable's real path. Where /proc is
  // missing, error is set and the result is empty.
  const std::filesystem::path path = std::filesystem::canonical("/proc/self/exe", error);
  return error ? "" : path.string();
}

std::tm vt_system_LocalTime(std::time_t moment) {
  std::tm local{};
  // localtime_r fills the caller's tm instead of a shared buffer, so threads do not overwrite each
  // other's results.
  localtime_r(&moment, &local);
  return local;
}

// The last argument, 0, keeps a value that is already set.
void vt_system_SetEnvironmentDefault(const char* name, const char* value) { ::setenv(name, value, 0); }

// With SIGPIPE ignored, writing to a closed pipe or socket fails with EPIPE instead of ending the
// process.
void vtIgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }
