// Replay files (see replay_files.h).

#include "game/frontend/replay_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "game/core/my_app.h"
#include "base/game_folders.h"
#include "base/state_file.h"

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

namespace {

// Every file a replay is kept in, whose leftover temporary files a save
// removes.
std::vector<std::string> AllReplayFiles() {
  std::vector<std::string> files;
  for (int mode = 1; mode <= c_MyApp::ScoreModes; ++mode) {
    for (const char* kind : {"last", "best"}) files.push_back(vt_replay_FilePath(kind, mode));
  }
  return files;
}

void ReportUnwritable(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "brakkel: cannot write the game's replay %s: %s\n", vt_files_Printable(file).c_str(),
               why.c_str());
}

bool Write(const std::string& file, const std::string& bytes) {
  std::string why;
  if (vt_files_ReplaceFile(file, bytes, &why) == 0) return true;
  ReportUnwritable(file, why);
  return false;
}

// Whether the game in bytes scores more than the one kept in the file; a
// file that holds no replay keeps nothing worth more.
bool BetterThanKept(const std::string& bytes, const std::string& file) {
  const VtReplayDecoded kept = vt_replay_ReadFile(file);
  if (!kept.replay) return true;
  const VtReplayDecoded game = vt_replay_Decode(bytes);
  return game.replay && game.replay->header.finalScore > kept.replay->header.finalScore;
}

}  // namespace

bool vt_replay_WriteGame(const std::string& bytes, int mode, bool best) {
  const std::string last = vt_replay_FilePath("last", mode);
  if (last.empty()) {
    std::fputs("brakkel: cannot write the game's replay: no home folder to keep it in\n", stderr);
    return false;
  }
  // The folder is made as the state file's is: every missing part, private.
  if (!vt_folders_MakeStateFolder(last)) {
    ReportUnwritable(last, std::strerror(errno));
    return false;
  }
  // Another copy of the game may have kept a better game as this mode's
  // best since this one last looked: the lock keeps the look and the write
  // together.
  const VtFolderLock lock = vt_folders_LockStateFolder();
  if (lock.Held()) vt_files_RemoveLeftovers(AllReplayFiles());
  bool written = Write(last, bytes);
  const std::string bestFile = vt_replay_FilePath("best", mode);
  if (best && BetterThanKept(bytes, bestFile)) written = Write(bestFile, bytes) && written;
  return written;
}

VtReplayDecoded vt_replay_ReadFile(const std::string& path) {
  FILE* file = vt_files_OpenRegular(path);
  if (!file) {
    const char* why = errno == EINVAL ? "not a regular file" : std::strerror(errno);
    return VtReplayDecoded{std::nullopt, vt_files_Printable(path) + ": " + why};
  }
  // The file read is the file opened: its size first, then at most one
  // byte more than a replay may hold, which shows a file that grew since.
  struct stat info {};
  std::string bytes;
  bool tooLarge = fstat(fileno(file), &info) == 0 && static_cast<size_t>(info.st_size) > vt_replay::MaxFileBytes;
  if (!tooLarge) {
    bytes.resize(vt_replay::MaxFileBytes + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    tooLarge = bytes.size() > vt_replay::MaxFileBytes;
  }
  std::fclose(file);
  if (tooLarge) {
    return VtReplayDecoded{std::nullopt, vt_files_Printable(path) + ": the file is larger than a replay can be"};
  }
  VtReplayDecoded decoded = vt_replay_Decode(bytes);
  if (!decoded.replay) decoded.reason = vt_files_Printable(path) + ": " + decoded.reason;
  return decoded;
}
