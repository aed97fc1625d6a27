// Windows' wide (UTF-16) strings and the UTF-8 the program keeps its paths
// in, converted at each call of the system.
#pragma once

#include <string>

std::wstring vt_windows_Wide(const std::string& utf8);
std::string vt_windows_Utf8(const std::wstring& wide);

// errno's value for the calling thread's last Windows error.
int vt_windows_Errno();
