// The operating system's calls the base and the host make that differ
// between systems: one implementation per platform (system_posix.cpp,
// system_windows.cpp), chosen by CMake. Paths are UTF-8 throughout; a
// system whose calls take another encoding converts at each call.
#pragma once

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

// The characters that separate a path's folders: "/", and on Windows "\"
// too, where a backslash in a name is therefore no character to escape.
extern const char vt_system_PathSeparators[];

// Whether a path starts at a root of its own ("/x"; on Windows "C:\x",
// "C:/x" and "\\server\x"), not at the working folder.
bool vt_system_IsAbsolute(const std::string& path);

// Opens a file as fopen does, always in binary mode (no line-end or
// end-of-file translation).
FILE* vt_system_OpenFile(const std::string& path, const char* mode);

bool vt_system_IsFolder(const std::string& path);

// The size and the last change, in nanoseconds, of the file at path; false
// when it has none (missing, unreadable).
bool vt_system_FileStamp(const std::string& path, long long& size, long long& modifiedNanoseconds);

// Makes one folder, private to the user; false with errno set on failure
// (EEXIST when something is in the way).
bool vt_system_MakeFolder(const std::string& path);

// The real path of the running executable; empty when it cannot be known.
std::string vt_system_Executable();

// The local calendar time of a moment.
std::tm vt_system_LocalTime(std::time_t moment);

// Sets an environment variable unless it is set already.
void vt_system_SetEnvironmentDefault(const char* name, const char* value);

// A UTF-8 path as a std::filesystem path and back: a narrow string alone
// would be read in the system's code page on Windows.
inline std::filesystem::path vt_system_Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string vt_system_PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
