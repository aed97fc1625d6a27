// Where an installed game keeps the user's files on Windows: its own folder
// in the user's roaming application data (%APPDATA%).
#include <windows.h>

#include "base/game_folders.h"
#include "base/system.h"
#include "base/system_windows.h"

namespace {

constexpr const wchar_t* AppDataVariable = L"APPDATA";
constexpr const char* UserFolder = "Brakkel";
constexpr const char* StateFileName = ".vantelstate";

}  // namespace

const char vt_folders_SeparatorHelp = '\\';
const char vt_folders_UserFolderHelp[] = "%APPDATA%\\Brakkel";
const char vt_folders_UserStateDefaultHelp[] = "";

std::string vt_folders_UserStateFileHere() {
  wchar_t appData[MAX_PATH * 4];
  const DWORD length = ::GetEnvironmentVariableW(AppDataVariable, appData, MAX_PATH * 4);
  if (length == 0 || length >= MAX_PATH * 4) return "";
  const std::string folder = vt_windows_Utf8(std::wstring(appData, length));
  if (!vt_system_IsAbsolute(folder)) return "";
  return folder + "\\" + UserFolder + "\\" + StateFileName;
}
