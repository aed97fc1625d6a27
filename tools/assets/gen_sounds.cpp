#include "generators.h"
bool generateSounds(const std::string&, const std::string&) { return true; }
