// Opening a web address from the page: a new tab of the player's browser.
#pragma once

#include <string>

void vt_web_OpenUrl(const std::string& address);
