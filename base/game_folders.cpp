#include "base/game_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/state_file.h"

namespace {

// The state file's folder under the user's data folder, and its name.
constexpr const char* UserFolder = "brakkel";
constexpr const char* StateFileName = ".vantelstate";
// Folders the game creates hold the player's progress: private to them.
constexpr mode_t PrivateFolderMode = 0700;

VtGameFolders& Current() {
  static VtGameFolders folders;
  return folders;
}

// The name that starts the messages about the program's files.
std::string& ProgramName() {
  static std::string name = "brakkel";
  return name;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string HomeFromPasswordDatabase() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

const VtGameFolders& vt_folders_InUse() { return Current(); }

void vt_folders_Use(const VtGameFolders& folders) { Current() = folders; }

std::vector<std::string> vt_folders_DataCandidates(const std::string& executable) {
  const std::filesystem::path installed =
      std::filesystem::path(executable).parent_path() / BRAKKEL_DATA_FROM_BINARY;
  return {installed.lexically_normal().string(), "./data"};
}

std::string vt_folders_UserStateFile(const char* xdgDataHome, const char* home) {
  std::string dataHome;
  if (xdgDataHome && xdgDataHome[0] == '/') {
    dataHome = xdgDataHome;
  } else {
    const std::string homeFolder = home && home[0] ? home : HomeFromPasswordDatabase();
    if (homeFolder.empty()) return "";
    dataHome = homeFolder + "/.local/share";
  }
  return dataHome + "/" + UserFolder + "/" + StateFileName;
}

std::optional<VtGameFolders> vt_folders_Find(const std::string& executable, const char* xdgDataHome,
                                             const char* home) {
  const std::vector<std::string> candidates = vt_folders_DataCandidates(executable);
  if (IsFolder(candidates[0])) return VtGameFolders{candidates[0] + "/", vt_folders_UserStateFile(xdgDataHome, home)};
  if (IsFolder(candidates[1])) return VtGameFolders{};
  return std::nullopt;
}

std::string vt_folders_Executable() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::canonical("/proc/self/exe", error);
  return error ? "" : path.string();
}

bool vt_folders_UseFound(const char* program) {
  ProgramName() = program;
  const std::string executable = vt_folders_Executable();
  const std::optional<VtGameFolders> folders =
      vt_folders_Find(executable, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!folders) {
    const std::vector<std::string> looked = vt_folders_DataCandidates(executable);
    std::fprintf(stderr, "%s: no game data found in %s or %s\n", program, vt_files_Printable(looked[0]).c_str(),
                 vt_files_Printable(looked[1]).c_str());
    return false;
  }
  vt_folders_Use(*folders);
  return true;
}

bool vt_folders_MakeStateFolder(const std::string& stateFile) {
  if (stateFile.empty()) return false;  // no home folder known: nowhere to save
  const std::filesystem::path folder = std::filesystem::path(stateFile).parent_path();
  if (folder.empty() || IsFolder(folder)) return true;
  std::filesystem::path made;
  int firstError = 0;  // why the folder could not be made, kept for the caller's message
  for (const std::filesystem::path& part : folder) {
    made /= part;
    // Something other than a folder in the way fails the mkdir with EEXIST.
    if (!IsFolder(made) && ::mkdir(made.c_str(), PrivateFolderMode) != 0 && firstError == 0) {
      firstError = errno == EEXIST ? ENOTDIR : errno;
    }
  }
  if (IsFolder(folder)) return true;
  errno = firstError != 0 ? firstError : ENOTDIR;
  return false;
}

VtFolderLock vt_folders_LockStateFolder() {
  const std::string& stateFile = vt_folders_InUse().stateFile;
  if (!vt_folders_MakeStateFolder(stateFile)) return VtFolderLock("", vt_files_SaveLockWait);
  return VtFolderLock(vt_files_FolderOf(stateFile), vt_files_SaveLockWait);
}

void vt_folders_ReportUnreadable(const std::string& filePath, int error) {
  static std::set<std::string> reported;
  if (!reported.insert(filePath).second) return;
  const char* reason = error == EINVAL ? "not a regular file" : std::strerror(error);
  std::fprintf(stderr, "%s: cannot read data file %s: %s\n", ProgramName().c_str(),
               vt_files_Printable(filePath).c_str(), reason);
}
