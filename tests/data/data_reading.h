// Reading the committed data files through the game's own decoders
// (VtLoopGame::LoadImageData and vt_audio_ReadSoundFile), for the data tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Absolute path of a file in the repository's data folder.
std::string DataPath(const std::string& file);

struct DecodedImage {
  bool ok = false;
  int width = 0, height = 0, bytesPerPixel = 0;
  std::vector<unsigned char> pixels;  // rows top to bottom

  const unsigned char* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * bytesPerPixel]; }
  int Alpha(int x, int y) const { return bytesPerPixel == 4 ? At(x, y)[3] : 255; }
};

struct DecodedSound {
  bool ok = false;
  int frames = 0, channels = 0, format = 0, hertz = 0;
  std::vector<int16_t> samples;  // interleaved 16-bit samples

  // One channel (or the mean of both) as floats in -1..1.
  std::vector<float> Mono() const;
};

DecodedImage ReadImage(const std::string& file);
DecodedSound ReadSound(const std::string& file);
