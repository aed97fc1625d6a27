#include "generators.h"
bool generateTunes(const std::string&, const std::string&) { return true; }
