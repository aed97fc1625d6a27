// Game data names and the data folder.
#pragma once

#include "base/vantel_types.h"

// The URL form of names in the data folder.
inline constexpr char vt_data_Url[] = "vantel://data/";

// Turns a game data name into a "vantel://data/" URL. URLs, drive paths
// ("C:/x"), and paths starting with "./" or "/" are returned unchanged.
String vt_data_FixDataPath(const String& path);
