// Shared by the game tests: OpenAL Soft on its silent null backend, and a
// fresh temporary working folder (with the repository's data folder linked
// in) so that the state file of one test never reaches another.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/files/null_audio.h"

namespace gametest {

// Must run before any audio device opens in the process.
inline void UseNullAudioBackend() { UseNullAudio(); }

// Makes a new empty folder the working folder for the object's lifetime.
class TempWorkingFolder {
 public:
  TempWorkingFolder() {
    char pattern[] = "/tmp/brakkel-game-XXXXXX";
    folder = mkdtemp(pattern);
    std::filesystem::create_directory_symlink(std::filesystem::path(BRAKKEL_SOURCE_DIR) / "data", folder / "data");
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
  }
  ~TempWorkingFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
  TempWorkingFolder(const TempWorkingFolder&) = delete;
  TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

  const std::filesystem::path& Path() const { return folder; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path folder;
  std::filesystem::path previous;
};

}  // namespace gametest
