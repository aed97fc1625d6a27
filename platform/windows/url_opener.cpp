/*
 * Hands only http and https addresses to the shell's open verb, as wide text.
 */
#include "platform/windows/url_opener.h"

#include <windows.h>
#include <shellapi.h>

#include "base/system_windows.h"

namespace {

bool IsWebAddress(const std::string& address) {
  return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

}  // namespace

void vt_windows_OpenUrl(const std::string& address) {
  if (!IsWebAddress(address)) return;
  ::ShellExecuteW(nullptr, L"open", vt_windows_Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
