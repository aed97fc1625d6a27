// Where the game's files are, chosen by the program, not by the working
// folder. A program with installed data beside it (at the relative path fixed
// when it was configured) is installed: it reads that data and keeps its
// progress in the user's data folder, whatever the working folder holds. A
// program without (the build tree, an unpacked copy) is portable: the data
// and the state file are in the working folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/state_file.h"

struct VtGameFolders {
  std::string data = "./data/";  // ends with a slash
  std::string stateFile = "./.vantelstate";
};

// The folders in use: the portable ones until start-up chooses others.
const VtGameFolders& vt_folders_InUse();
void vt_folders_Use(const VtGameFolders& folders);

// The data folders looked for, in order: the installed one, found relative
// to the executable's folder, then ./data.
std::vector<std::string> vt_folders_DataCandidates(const std::string& executable);

// The state file of an installed game on this system, from its
// environment (game_folders_<platform>.cpp): on Linux
// vt_folders_UserStateFile of XDG_DATA_HOME and HOME, on Windows
// Brakkel\.vantelstate in the user's roaming application data (APPDATA).
// Empty when no such folder is known.
std::string vt_folders_UserStateFileHere();

// On Linux, the state file of an installed game: brakkel/.vantelstate under
// XDG_DATA_HOME when that is an absolute path, else under
// $HOME/.local/share; HOME falls back to the user's entry in the password
// database. Empty when no home folder is known.
std::string vt_folders_UserStateFile(const char* xdgDataHome, const char* home);

// How the help text writes folders here: the separator between folder
// names, the folder an installed game keeps the user's files in, and what
// it says after naming the state file there ("" when nothing).
extern const char vt_folders_SeparatorHelp;
extern const char vt_folders_UserFolderHelp[];
extern const char vt_folders_UserStateDefaultHelp[];

// The folders for a game started from the executable at this path, or none
// when no data folder exists; an installed game keeps its progress in
// userStateFile.
std::optional<VtGameFolders> vt_folders_Find(const std::string& executable, const std::string& userStateFile);

// The real path of the running executable.
std::string vt_folders_Executable();

// Finds the folders of the running program, with the user's data folder
// from the environment, and uses them; the program's later messages about its
// files start with `program`. Without data, prints one line naming the
// folders looked in on standard error and returns false.
bool vt_folders_UseFound(const char* program);

// Creates the state file's folder and any missing parents, each private to
// the user; false when the folder does not exist afterwards (errno says why) or
// there is no state file.
bool vt_folders_MakeStateFolder(const std::string& stateFile);

// Makes the folder of the state file in use and locks it for one save
// (VtFolderLock): the state file and the replays are saved under it.
VtFolderLock vt_folders_LockStateFolder();

// Prints one line on standard error, starting with the program's name,
// about a data file that cannot be read,
// the first time that file is asked for; EINVAL stands for a file that is
// not a regular file.
void vt_folders_ReportUnreadable(const std::string& filePath, int error);
