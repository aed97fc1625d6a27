// Replay files (see replay_files.h).

#include "game/frontend/replay_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "host/game_folders.h"
#include "host/state_file.h"

std::string vt_replay_Folder() {
  const std::string& stateFile = vt_folders_InUse().stateFile;
  if (stateFile.empty()) return std::string();
  const std::filesystem::path folder = std::filesystem::path(stateFile).parent_path();
  return (folder.empty() ? std::string(".") : folder.string()) + "/replays/";
}

std::string vt_replay_FilePath(const char* kind, int mode) {
  const std::string folder = vt_replay_Folder();
  if (folder.empty()) return std::string();
  return folder + kind + "-mode" + std::to_string(mode) + ".brkr";
}

bool vt_replay_WriteGame(const std::string& bytes, int mode, bool best) {
  const std::string last = vt_replay_FilePath("last", mode);
  // The folder is made as the state file's is: every missing part, private.
  if (last.empty() || !vt_folders_MakeStateFolder(last)) return false;
  bool written = vt_files_ReplaceFile(last, bytes) == 0;
  if (best) written = vt_files_ReplaceFile(vt_replay_FilePath("best", mode), bytes) == 0 && written;
  return written;
}

VtReplayDecoded vt_replay_ReadFile(const std::string& path) {
  FILE* file = vt_files_OpenRegular(path);
  if (!file) {
    const char* why = errno == EINVAL ? "not a regular file" : std::strerror(errno);
    return VtReplayDecoded{std::nullopt, path + ": " + why};
  }
  struct stat info {};
  const bool tooLarge = fstat(fileno(file), &info) == 0 && static_cast<size_t>(info.st_size) > vt_replay::MaxFileBytes;
  std::fclose(file);
  if (tooLarge) return VtReplayDecoded{std::nullopt, path + ": the file is larger than a replay can be"};
  VtReplayDecoded decoded = vt_replay_Decode(vt_files_ReadSmallFile(path, vt_replay::MaxFileBytes));
  if (!decoded.replay) decoded.reason = path + ": " + decoded.reason;
  return decoded;
}
