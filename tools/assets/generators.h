// The three generators of brakkel-assets and the contact sheet. Each
// writes its files under the data folder `out` and reports failures on
// standard error; they return false when any file could not be made.
#pragma once

#include <functional>
#include <string>

// The game plays its effects and the play tune at full volume over each
// other. Both are levelled this much (-5 dB) below the peak of their own
// files' first levelling, so that the loudest moments of a game (a death's
// two effects over the tune) keep the mix at -1 dBFS or below; levelling
// both alike keeps their balance.
inline constexpr float MixHeadroomGain = 0.5623f;

// `only` limits the images to one file base name when it is not empty.
bool generateImages(const std::string& out, const std::string& only);
// The game's icon at every size; part of the images.
bool generateIcon(const std::string& out);
bool generateSounds(const std::string& out, const std::string& musicFolder);
bool generateTunes(const std::string& out, const std::string& musicFolder);
bool writeContactSheet(const std::string& path, const std::string& dataFolder, int factor, const std::string& only);

// Creates the folders of a file path, then writes the file with
// write(filePath); prints "cannot write <path>" when either fails. Returns
// whether the file was written.
bool writeFile(const std::string& filePath, const std::function<bool(const std::string&)>& write);
