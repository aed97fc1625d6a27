// The game's icon: the sizes the asset tools draw it at, and where each one
// lies in the data folder. The window carries it; an install also puts it
// in the desktop's icon theme.
#pragma once

#include <string>

inline constexpr int vt_icon_Sizes[] = {16, 32, 48, 64, 128, 256};

// The icon's data name at one size: "icons/brakkel-48.png".
inline std::string vt_icon_File(int size) { return "icons/brakkel-" + std::to_string(size) + ".png"; }
