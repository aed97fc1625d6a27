#include "host/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

std::string vt_files_ReadStream(FILE* file) {
  std::string bytes;
  char block[4096];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, file);
    bytes.append(block, got);
    if (got < sizeof block) return bytes;
  }
}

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

String DecodeUtf16(const unsigned char* bytes, size_t count, bool bigEndian) {
  std::u16string text(count / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
  }
  return String(std::move(text));
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One 16-bit character per sequence of at most three bytes; false when the
// bytes are not UTF-8 of that kind.
bool DecodeUtf8(const unsigned char* bytes, size_t count, std::u16string& text) {
  text.reserve(count);
  for (size_t i = 0; i < count;) {
    const unsigned lead = bytes[i];
    if (lead < 0x80) {
      text.push_back(static_cast<char16_t>(lead));
      i += 1;
    } else if ((lead & 0xE0) == 0xC0) {
      if (i + 1 >= count || !IsContinuation(bytes[i + 1])) return false;
      text.push_back(static_cast<char16_t>((lead & 0x1F) << 6 | (bytes[i + 1] & 0x3F)));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0) {
      if (i + 2 >= count || !IsContinuation(bytes[i + 1]) || !IsContinuation(bytes[i + 2])) return false;
      text.push_back(static_cast<char16_t>((lead & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F)));
      i += 3;
    } else {
      return false;  // a stray continuation byte, or a lead byte of four or more
    }
  }
  return true;
}

String DecodeLatin1(const unsigned char* bytes, size_t count) {
  std::u16string text(bytes, bytes + count);
  return String(std::move(text));
}

}  // namespace

String vt_files_DecodeText(const unsigned char* bytes, size_t count) {
  if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return DecodeUtf16(bytes + 2, count - 2, true);
  if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return DecodeUtf16(bytes + 2, count - 2, false);
  if (count > 2 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes += 3;
    count -= 3;
  }
  std::u16string text;
  if (DecodeUtf8(bytes, count, text)) return String(std::move(text));
  return DecodeLatin1(bytes, count);
}

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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
    path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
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

int vt_files_ReplaceFile(const std::string& path, const std::string& bytes) {
  const std::string target = FollowLinks(path);
  if (target.empty()) return -1;
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && (!S_ISREG(existing.st_mode) || !Writable(target, existing))) return -1;

  std::vector<char> temporary(target.begin(), target.end());
  const char suffix[] = ".XXXXXX";
  temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return -1;
  UsePermissions(fd, exists ? &existing : nullptr);

  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.data());
    return -2;
  }
  if (::rename(temporary.data(), target.c_str()) != 0) {
    ::unlink(temporary.data());
    return -1;
  }
  FlushFolder(FolderOf(target));
  return 0;
}
