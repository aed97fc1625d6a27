// OpenAL Soft on its silent null backend: audio devices open and play as with
// a sound card, without one.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/files/temp_folder.h"

// A configuration file selecting the null backend, made once per process and
// removed when it ends.
inline const std::string& NullAudioConfig() {
  static TempFolder folder;
  static const std::string path = [] {
    const std::string file = folder / "alsoft.conf";
    std::ofstream(file) << "[general]\ndrivers = null\n";
    return file;
  }();
  return path;
}

// Chooses the null backend for this process. OpenAL Soft reads the file
// named by ALSOFT_CONF once, when it is first used: call this before any
// audio device opens.
inline void UseNullAudio() {
  static const bool done = setenv("ALSOFT_CONF", NullAudioConfig().c_str(), 1) == 0;
  (void)done;
}
