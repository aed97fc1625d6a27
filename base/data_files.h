// How a device reaches the game's files: the host hands one to each device
// it makes. Names in the data folder ("vantel://data/...") are mapped to
// file paths; other names are file paths already.
#pragma once

#include <cstdio>

#include "base/vantel_types.h"

class VtDataFiles {
 public:
  virtual ~VtDataFiles() = default;
  // The file path a name maps to; empty when it maps to none.
  virtual String PathToFilePath(const String& path) = 0;
  // Opens the file a name maps to as fopen does with the mode; reading
  // takes regular files only. Null when it cannot be opened.
  virtual FILE* OpenFile(const String& path, const String& mode) = 0;
};

// Opens a file for reading through the files, or, without any, the path as
// a file path. Null when it cannot be opened.
FILE* vt_files_OpenForReading(VtDataFiles* files, const String& path);
// The file path of a name through the files, or the name itself without any.
String vt_files_FilePath(VtDataFiles* files, const String& path);
