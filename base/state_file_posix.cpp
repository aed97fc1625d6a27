// The state file's work on Linux and other POSIX systems: descriptors,
// mkstemp and rename, symbolic links followed, flock on the folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "base/state_file.h"
#include "base/state_file_parts.h"

namespace {

// A descriptor of the regular file at path, opened for reading, with its
// status; -1 for anything else, with errno set. Opened non-blocking so that
// a FIFO in the file's place cannot stall the open.
int OpenRegularFd(const std::string& path, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

FILE* vt_files_OpenRegular(const std::string& path) {
  struct stat info {};
  const int fd = OpenRegularFd(path, info);
  if (fd < 0) return nullptr;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

std::string vt_files_ReadSmallFile(const std::string& path, size_t maxBytes) {
  struct stat info {};
  const int fd = OpenRegularFd(path, info);
  if (fd < 0) return std::string();
  std::string bytes;
  if (static_cast<uint64_t>(info.st_size) <= maxBytes) {
    // One byte more than allowed shows a file that grew past the bound.
    bytes.resize(maxBytes + 1);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    bytes.resize(done <= maxBytes ? done : 0);
  }
  ::close(fd);
  return bytes;
}

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

// The permission bits of the file being replaced, or when there is none
// those an ordinary create would give it; mkstemp alone would make the new
// file private to its owner.
void UsePermissions(int fd, const struct stat* replaced) {
  if (replaced) {
    ::fchmod(fd, replaced->st_mode & 07777);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

// The file a path finally names: symbolic links followed one by one (a
// relative link from the folder holding it), up to the point where the
// path names no link, or nothing yet. Empty for a loop of links.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), PATH_MAX);
    if (length <= 0) return std::string();
    const std::string next(target.data(), static_cast<size_t>(length));
    path = next[0] == '/' ? next : vt_files_FolderOf(path) + "/" + next;
  }
  return std::string();
}

// The player keeps a file from being saved over by taking away its write
// permission; the check holds for root too, whom the permission bits do not
// stop.
bool Writable(const std::string& path, const struct stat& info) {
  return (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// Makes a finished rename survive a power cut; a failure here loses no data.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int vt_files_ReplaceFile(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string target = FollowLinks(path);
  if (target.empty()) return vt_files_Failed(-1, why, std::strerror(ELOOP));
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return vt_files_Failed(-1, why, std::strerror(EISDIR));
  if (exists && !S_ISREG(existing.st_mode)) return vt_files_Failed(-1, why, "not a regular file");
  if (exists && !Writable(target, existing)) return vt_files_Failed(-1, why, "the file is read-only");

  std::vector<char> temporary(target.begin(), target.end());
  temporary.insert(temporary.end(), vt_files_TemporarySuffix,
                   vt_files_TemporarySuffix + sizeof vt_files_TemporarySuffix);  // with the zero
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return vt_files_Failed(-1, why, std::strerror(errno));
  UsePermissions(fd, exists ? &existing : nullptr);

  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.data());
    return vt_files_Failed(-2, why, std::strerror(written ? errno : writeError));
  }
  if (::rename(temporary.data(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.data());
    return vt_files_Failed(-1, why, std::strerror(renameError));
  }
  FlushFolder(vt_files_FolderOf(target));
  vt_files_Replaced();
  return 0;
}

void vt_files_RemoveLeftoversIn(const std::string& folder, const std::vector<std::string>& names) {
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string found = entry->d_name;
    bool ours = false;
    for (const std::string& name : names) ours = ours || vt_files_IsTemporaryOf(found, name);
    struct stat info {};
    const std::string path = folder + "/" + found;
    if (ours && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(entries);
}

namespace {

// How often a waiting save tries the lock again.
constexpr std::chrono::milliseconds LockRetry{10};

}  // namespace

VtFolderLock::VtFolderLock(const std::string& folder, std::chrono::milliseconds wait) {
  const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return;
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(opened, LOCK_EX | LOCK_NB) == 0) {
      fd = opened;
      return;
    }
    const bool busy = errno == EWOULDBLOCK || errno == EINTR;
    if (!busy || std::chrono::steady_clock::now() >= giveUp) break;
    std::this_thread::sleep_for(LockRetry);
  }
  ::close(opened);
}

VtFolderLock::~VtFolderLock() {
  if (fd >= 0) ::close(static_cast<int>(fd));  // closing the last descriptor lets the lock go
}

