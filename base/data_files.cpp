/*
 * Routes file access through the host's data files when one is given, else straight to the file
 * system.
 */
#include "base/data_files.h"

FILE* vt_files_OpenForReading(VtDataFiles* files, const String& path) {
  if (files) return files->OpenFile(path, "rb");
  return std::fopen(path.ToUtf8().c_str(), "rb");
}

String vt_files_FilePath(VtDataFiles* files, const String& path) { return files ? files->PathToFilePath(path) : path; }
