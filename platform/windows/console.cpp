#include "platform/windows/console.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "base/system_windows.h"

namespace {

// Whether a standard handle leads somewhere already (a file, a pipe, a
// console handed down).
bool Redirected(DWORD which) {
  const HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void vt_windows_UseParentConsole() {
  const bool outRedirected = Redirected(STD_OUTPUT_HANDLE), errRedirected = Redirected(STD_ERROR_HANDLE);
  if (outRedirected && errRedirected) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from Explorer: nowhere to print
  if (!outRedirected) std::freopen("CONOUT$", "w", stdout);
  if (!errRedirected) std::freopen("CONOUT$", "w", stderr);
}

std::vector<std::string> vt_windows_Arguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; wide && i < count; ++i) arguments.push_back(vt_windows_Utf8(wide[i]));
  if (wide) ::LocalFree(wide);
  if (arguments.empty()) arguments.push_back("brakkel");
  return arguments;
}
