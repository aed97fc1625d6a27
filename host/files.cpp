// The host's file services: opening files by data path, whole-file reads,
// text files, the saved-state file, the date, and opening a web address.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "host/data_path.h"
#include "host/game_folders.h"
#include "host/state_file.h"
#include "host/vt_game.h"

extern char** environ;

namespace {

String DecodeTextStream(FILE* file) {
  const std::string bytes = vt_files_ReadStream(file);
  return vt_files_DecodeText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace

FILE* VtGame::OpenFile(const String& path, const String& mode) {
  const String filePath = PathToFilePath(path);
  if (filePath.IsEmpty()) return nullptr;
  FILE* file = std::fopen(filePath.ToUtf8().c_str(), mode.ToLatin1().c_str());
  if (!file && path.StartsWith(vt_data_Url)) vt_folders_ReportUnreadable(filePath.ToUtf8(), errno);
  return file;
}

String VtGame::LoadString(const String& path) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return String();
  String text = DecodeTextStream(file);
  std::fclose(file);
  return text;
}

unsigned char* VtGame::LoadData(const String& path, int& length) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;
  const std::string bytes = vt_files_ReadStream(file);
  std::fclose(file);
  auto* data = new unsigned char[bytes.size()];
  std::memcpy(data, bytes.data(), bytes.size());
  length = static_cast<int>(bytes.size());
  return data;
}

String VtGame::LoadState() {
  const std::string bytes = vt_files_ReadSmallFile(vt_folders_InUse().stateFile, vt_files_MaxStateBytes);
  return vt_files_DecodeText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

int VtGame::SaveState(const String& state) {
  const std::string& stateFile = vt_folders_InUse().stateFile;
  if (!vt_folders_MakeStateFolder(stateFile)) return -1;
  return vt_files_ReplaceFile(stateFile, state.ToUtf8());
}

void VtGame::GetDate(Array<int>& date) {
  const int n = date.Length();
  if (n < 1) return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int fields[7] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min,         local.tm_sec,     0};
  for (int i = 0; i < n && i < 7; ++i) date[i] = fields[i];
}

String VtGlfwGame::PathToFilePath(const String& path) {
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

// Starts "xdg-open" with the address as its only argument, never through a
// shell. A short-lived middle process starts it and exits at once, so the
// opener belongs to init, which reaps it: no zombie is left and the game
// never waits for the browser.
void VtGlfwGame::OpenUrl(const String& address) {
  const std::string url = address.ToLatin1();
  const pid_t middle = ::fork();
  if (middle < 0) return;
  if (middle == 0) {
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
    pid_t opener;
    const int failed = ::posix_spawnp(&opener, program, nullptr, nullptr, argv, environ);
    ::_exit(failed ? 1 : 0);
  }
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
}
