#include "base/state_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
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

std::string vt_files_FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

// What vt_files_ReplaceFile names its temporary file: the file's name and
// this suffix, whose X's mkstemp makes letters and digits.
constexpr char TemporarySuffix[] = ".XXXXXX";
constexpr size_t TemporaryLetters = sizeof TemporarySuffix - 2;

// Sets *why (when asked) and returns the result.
int Failed(int result, std::string* why, const char* reason) {
  if (why) *why = reason;
  return result;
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

namespace {
void (*replacedHook)() = nullptr;
}  // namespace

void vt_files_SetReplacedHook(void (*hook)()) { replacedHook = hook; }

int vt_files_ReplaceFile(const std::string& path, const std::string& bytes, std::string* why) {
  const std::string target = FollowLinks(path);
  if (target.empty()) return Failed(-1, why, std::strerror(ELOOP));
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Failed(-1, why, std::strerror(EISDIR));
  if (exists && !S_ISREG(existing.st_mode)) return Failed(-1, why, "not a regular file");
  if (exists && !Writable(target, existing)) return Failed(-1, why, "the file is read-only");

  std::vector<char> temporary(target.begin(), target.end());
  temporary.insert(temporary.end(), TemporarySuffix, TemporarySuffix + sizeof TemporarySuffix);  // with the zero
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Failed(-1, why, std::strerror(errno));
  UsePermissions(fd, exists ? &existing : nullptr);

  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    ::unlink(temporary.data());
    return Failed(-2, why, std::strerror(written ? errno : writeError));
  }
  if (::rename(temporary.data(), target.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.data());
    return Failed(-1, why, std::strerror(renameError));
  }
  FlushFolder(vt_files_FolderOf(target));
  if (replacedHook) replacedHook();
  return 0;
}

namespace {

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
  if (entry.size() != name.size() + 1 + TemporaryLetters || entry.compare(0, name.size(), name) != 0 ||
      entry[name.size()] != '.') {
    return false;
  }
  for (size_t i = name.size() + 1; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// The temporary files of these names in one folder.
void RemoveLeftoversIn(const std::string& folder, const std::vector<std::string>& names) {
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string found = entry->d_name;
    bool ours = false;
    for (const std::string& name : names) ours = ours || IsTemporaryOf(found, name);
    struct stat info {};
    const std::string path = folder + "/" + found;
    if (ours && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(entries);
}

}  // namespace

void vt_files_RemoveLeftovers(const std::vector<std::string>& files) {
  std::vector<std::pair<std::string, std::vector<std::string>>> folders;  // each folder read once
  for (const std::string& file : files) {
    const std::string folder = vt_files_FolderOf(file);
    const std::string name = file.substr(file.rfind('/') + 1);
    auto same = [&](const auto& entry) { return entry.first == folder; };
    auto it = std::find_if(folders.begin(), folders.end(), same);
    if (it == folders.end()) it = folders.insert(folders.end(), {folder, {}});
    it->second.push_back(name);
  }
  for (const auto& [folder, names] : folders) RemoveLeftoversIn(folder, names);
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
  if (fd >= 0) ::close(fd);  // closing the last descriptor lets the lock go
}

namespace {

// The lead bytes of UTF-8 sequences of each length, and the lowest
// character such a sequence may encode: two bytes start above the C1
// control characters (U+0080 to U+009F), which a terminal would act on.
struct Utf8Lead {
  unsigned first, last;
  size_t length;
  unsigned lowest;
};
constexpr Utf8Lead Utf8Leads[] = {{0xC2, 0xDF, 2, 0xA0}, {0xE0, 0xEF, 3, 0x800}, {0xF0, 0xF4, 4, 0x10000}};

// The length of the printable UTF-8 sequence at the start of bytes, 0 when
// there is none.
size_t Utf8Length(std::string_view bytes) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned lead = at(0);
  const auto kind = std::find_if(std::begin(Utf8Leads), std::end(Utf8Leads),
                                 [&](const Utf8Lead& k) { return lead >= k.first && lead <= k.last; });
  if (kind == std::end(Utf8Leads) || bytes.size() < kind->length) return 0;
  const size_t length = kind->length;
  const unsigned lowest = kind->lowest;
  unsigned code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
    code = code << 6 | (at(i) & 0x3F);
  }
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return code < lowest || code > 0x10FFFF || surrogate ? 0 : length;
}

}  // namespace

std::string vt_files_Printable(std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string printable;
  printable.reserve(name.size());
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name[0]);
    size_t keep = byte >= 0x20 && byte < 0x7F && byte != '\\' ? 1 : 0;
    if (byte >= 0x80) keep = Utf8Length(name);
    if (keep > 0) {
      printable.append(name.substr(0, keep));
      name.remove_prefix(keep);
      continue;
    }
    if (byte == '\\') {
      printable += "\\\\";
    } else {
      printable += "\\x";
      printable += hex[byte >> 4];
      printable += hex[byte & 15];
    }
    name.remove_prefix(1);
  }
  return printable;
}
