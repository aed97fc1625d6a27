// What the platform's half of the state file's work (state_file_posix.cpp,
// state_file_windows.cpp) shares with the common half (state_file.cpp).
#pragma once

#include <string>
#include <vector>

// What vt_files_ReplaceFile names its temporary file: the file's name and
// this suffix, whose X's become letters and digits.
inline constexpr char vt_files_TemporarySuffix[] = ".XXXXXX";
inline constexpr size_t vt_files_TemporaryLetters = sizeof vt_files_TemporarySuffix - 2;

// Whether a folder entry is a temporary file of the file named name.
bool vt_files_IsTemporaryOf(const std::string& entry, const std::string& name);

// Removes the temporary files of these names (regular files only) in one
// folder.
void vt_files_RemoveLeftoversIn(const std::string& folder, const std::vector<std::string>& names);

// Sets *why (when asked) and returns the result.
int vt_files_Failed(int result, std::string* why, const char* reason);

// Calls the hook vt_files_SetReplacedHook set, if any.
void vt_files_Replaced();
