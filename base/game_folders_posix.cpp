// Where an installed game keeps the user's files on Linux and other POSIX
// systems: the XDG base directories.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "base/game_folders.h"

namespace {

// The state file's folder under the user's data folder, and its name.
constexpr const char* UserFolder = "brakkel";
constexpr const char* StateFileName = ".vantelstate";

std::string HomeFromPasswordDatabase() {
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

const char vt_folders_SeparatorHelp = '/';
const char vt_folders_UserFolderHelp[] = "$XDG_DATA_HOME/brakkel";
const char vt_folders_UserStateDefaultHelp[] = "\n  (by default ~/.local/share/brakkel/.vantelstate)";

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

std::string vt_folders_UserStateFileHere() {
  return vt_folders_UserStateFile(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}
