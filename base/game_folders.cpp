/*
 * Keeps the game folders in use as one shared value, which starts portable and is replaced by
 * start-up through vt_folders_UseFound. Finding the folders checks two data folder candidates in
 * order: the installed one beside the executable, then ./data. Whichever exists first decides
 * between installed and portable folders. Saves lock through vt_folders_LockStateFolder, which
 * creates the state file's folder first. Unreadable data files are reported once per path, under
 * the program name set at start-up.
 */
#include "base/game_folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "base/state_file.h"
#include "base/system.h"

namespace {

VtGameFolders& Current() {
  // Default-constructed, so the portable folders hold until vt_folders_Use replaces them.
  static VtGameFolders folders;
  return folders;
}

// The name that starts the messages about the program's files.
std::string& ProgramName() {
  static std::string name = "brakkel";
  return name;
}

}  // namespace

const VtGameFolders& vt_folders_InUse() { return Current(); }

void vt_folders_Use(const VtGameFolders& folders) { Current() = folders; }

std::vector<std::string> vt_folders_DataCandidates(const std::string& executable) {
  const std::filesystem::path installed =
      vt_system_Path(executable).parent_path() / BRAKKEL_DATA_FROM_BINARY;
  // lexically_normal folds any . and .. parts of the joined path without looking at the disk.
  return {vt_system_PathText(installed.lexically_normal()), "./data"};
}

std::optional<VtGameFolders> vt_folders_Find(const std::string& executable, const std::string& userStateFile) {
  const std::vector<std::string> candidates = vt_folders_DataCandidates(executable);
  // Installed data wins even when ./data also exists; the appended slash keeps data ending with
  // one.
  if (vt_system_IsFolder(candidates[0])) return VtGameFolders{candidates[0] + "/", userStateFile};
  // Portable: the default folders, both relative to the working folder.
  if (vt_system_IsFolder(candidates[1])) return VtGameFolders{};
  return std::nullopt;
}

std::string vt_folders_Executable() { return vt_system_Executable(); }

bool vt_folders_UseFound(const char* program) {
  ProgramName() = program;
  const std::string executable = vt_folders_Executable();
  const std::optional<VtGameFolders> folders = vt_folders_Find(executable, vt_folders_UserStateFileHere());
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
  const std::filesystem::path folder = vt_system_Path(stateFile).parent_path();
  // An empty parent (a bare state file name) or an existing folder means there is nothing to make.
  if (folder.empty() || vt_system_IsFolder(vt_system_PathText(folder))) return true;
  std::filesystem::path made;
  int firstError = 0;  // why the folder could not be made, kept for the caller's message
  // Iterating a path gives its parts from the root down, so each parent is tried before its child;
  // a/b/c tries a, then a/b, then a/b/c.
  for (const std::filesystem::path& part : folder) {
    made /= part;
    // Something other than a folder in the way fails with EEXIST.
    const std::string partPath = vt_system_PathText(made);
    if (!vt_system_IsFolder(partPath) && !vt_system_MakeFolder(partPath) && firstError == 0) {
      firstError = errno == EEXIST ? ENOTDIR : errno;
    }
  }
  // Success is judged by the final folder existing, so a part whose making failed but which exists
  // by now does not count against it.
  if (vt_system_IsFolder(vt_system_PathText(folder))) return true;
  // When no part recorded an error and the folder is still absent, errno is set to ENOTDIR.
  errno = firstError != 0 ? firstError : ENOTDIR;
  return false;
}

VtFolderLock vt_folders_LockStateFolder() {
  const std::string& stateFile = vt_folders_InUse().stateFile;
  // A lock object is returned even when the folder cannot be made, built with an empty folder
  // name.
  if (!vt_folders_MakeStateFolder(stateFile)) return VtFolderLock("", vt_files_SaveLockWait);
  return VtFolderLock(vt_files_FolderOf(stateFile), vt_files_SaveLockWait);
}

void vt_folders_ReportUnreadable(const std::string& filePath, int error) {
  static std::set<std::string> reported;
  // The set is static, so each path is reported at most once per process; insert gives false in
  // second for a repeat.
  if (!reported.insert(filePath).second) return;
  // EINVAL is what vt_files_OpenRegular gives for a file that is not regular, so that case gets
  // its own wording instead of strerror's.
  const char* reason = error == EINVAL ? "not a regular file" : std::strerror(error);
  std::fprintf(stderr, "%s: cannot read data file %s: %s\n", ProgramName().c_str(),
               vt_files_Printable(filePath).c_str(), reason);
}
