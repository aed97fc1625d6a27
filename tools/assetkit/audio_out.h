// Writers for the game's sound files: 16-bit PCM WAVE and Ogg Vorbis.
// Samples are floats in -1..1, interleaved when there are two channels.
#pragma once

#include <string>
#include <vector>

namespace assetkit {

// Rounds to 16 bits with clamping; a plain RIFF file with the "fmt " chunk
// first and then "data".
bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate);
// Variable-bit-rate Vorbis at the given quality (-0.1..1); the stream
// serial number is fixed so that the file is the same on every run.
bool writeOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate, float quality);

}  // namespace assetkit
