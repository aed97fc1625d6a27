// The host's file services: opening files by data path, whole-file reads,
// decoded images, text files, the saved-state file and the date.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "graphics/png_decoder.h"
#include "base/data_path.h"
#include "base/game_folders.h"
#include "base/state_file.h"
#include "base/system.h"
#include "host/vt_game.h"

namespace {

// Whether an open file is small enough to read whole.
bool WithinDataBound(FILE* file) {
  struct stat info {};
  return ::fstat(::fileno(file), &info) == 0 && static_cast<uint64_t>(info.st_size) <= vt_files_MaxDataBytes;
}

// The whole content of the file at a data path; false when it cannot be
// opened, is larger than a whole-file read takes in, or memory runs out.
bool ReadWholeFile(VtGame& host, const String& path, std::string& bytes) {
  FILE* file = host.OpenFile(path, "rb");
  if (!file) return false;
  bool read = false;
  try {
    read = WithinDataBound(file);
    if (read) bytes = vt_files_ReadStream(file);
  } catch (const std::bad_alloc&) {
    read = false;
  }
  std::fclose(file);
  return read;
}

}  // namespace

FILE* VtGame::OpenFile(const String& path, const String& mode) {
  const String filePath = PathToFilePath(path);
  if (filePath.IsEmpty()) return nullptr;
  const std::string name = filePath.ToUtf8(), how = mode.ToLatin1();
  // Reading takes regular files only: a FIFO or a device in a data file's
  // place would block or never end.
  const bool reading = how.find_first_of("wa+") == std::string::npos;
  FILE* file = reading ? vt_files_OpenRegular(name) : vt_system_OpenFile(name, how.c_str());
  if (!file && path.StartsWith(vt_data_Url)) vt_folders_ReportUnreadable(name, errno);
  return file;
}

String VtGame::LoadString(const String& path) {
  std::string bytes;
  if (!ReadWholeFile(*this, path, bytes)) return String();
  return vt_files_DecodeText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

unsigned char* VtGame::LoadData(const String& path, int& length) {
  std::string bytes;
  if (!ReadWholeFile(*this, path, bytes)) return nullptr;
  auto* data = new (std::nothrow) unsigned char[bytes.size()];
  if (!data) return nullptr;
  std::memcpy(data, bytes.data(), bytes.size());
  length = static_cast<int>(bytes.size());
  return data;
}

String VtGame::LoadState() {
  const std::string bytes = vt_files_ReadSmallFile(vt_folders_InUse().stateFile, vt_files_MaxStateBytes);
  return vt_files_DecodeText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A failed save says so, in one line, and the game plays on.
int VtGame::SaveState(const String& state) {
  const std::string& stateFile = vt_folders_InUse().stateFile;
  if (stateFile.empty()) {
    std::fputs("brakkel: cannot save the game's progress: no home folder to keep it in\n", stderr);
    return -1;
  }
  std::string why;
  int result = -1;
  if (vt_folders_MakeStateFolder(stateFile)) {
    result = vt_files_ReplaceFile(stateFile, state.ToUtf8(), &why);
  } else {
    why = std::strerror(errno);
  }
  if (result != 0) {
    std::fprintf(stderr, "brakkel: cannot save the game's progress in %s: %s\n",
                 vt_files_Printable(stateFile).c_str(), why.c_str());
  }
  return result;
}

void VtGame::GetDate(Array<int>& date) {
  const int n = date.Length();
  if (n < 1) return;
  const std::time_t now = std::time(nullptr);
  const std::tm local = vt_system_LocalTime(now);
  const int fields[7] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min,         local.tm_sec,     0};
  for (int i = 0; i < n && i < 7; ++i) date[i] = fields[i];
}

unsigned char* VtLoopGame::LoadImageData(const String& path, int& width, int& height, int& bytesPerPixel) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;
  unsigned char* pixels = vt_graphics_DecodeImage(file, width, height, bytesPerPixel);
  std::fclose(file);
  return pixels;
}

String VtLoopGame::PathToFilePath(const String& path) {
  if (!path.StartsWith("vantel:")) return path;
  const String dataUrl(vt_data_Url);
  if (path.StartsWith(dataUrl)) return String(vt_folders_InUse().data) + path.Slice(dataUrl.Length());
  struct Root {
    const char* url;
    const char* folder;
  };
  static const Root roots[] = {{"vantel://internal/", "./internal/"}, {"vantel://external/", "./external/"}};
  for (const Root& root : roots) {
    const String url(root.url);
    if (path.StartsWith(url)) return String(root.folder) + path.Slice(url.Length());
  }
  return String();
}

