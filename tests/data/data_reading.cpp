/*
 * Loads committed data files for the data tests: names resolve under the source tree's data folder
 * and decode through the game's own image and sound readers. Each result copies the decoder's
 * buffer into an owned vector, frees the buffer with std::free, and sets ok only after decoding
 * succeeds.
 */
#include "tests/data/data_reading.h"

#include <cstdlib>
#include <cstring>

#include "audio/sample_readers.h"
#include "host/vt_game.h"

std::string DataPath(const std::string& file) { return std::string(BRAKKEL_SOURCE_DIR) + "/data/" + file; }

DecodedImage ReadImage(const std::string& file) {
  VtLoopGame host(nullptr);
  DecodedImage image;
  unsigned char* pixels = host.LoadImageData(String(DataPath(file)), image.width, image.height, image.bytesPerPixel);
  if (!pixels) return image;
  // The buffer holds width × height × bytesPerPixel bytes, e.g. 64 × 32 × 4 = 8192; the size_t
  // cast makes the product wide.
  image.pixels.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * image.bytesPerPixel);
  std::free(pixels);
  image.ok = true;
  return image;
}

DecodedSound ReadSound(const std::string& file) {
  VtLoopGame host(nullptr);
  DecodedSound sound;
  unsigned char* data =
      vt_audio_ReadSoundFile(&host, String(DataPath(file)), sound.frames, sound.channels, sound.format, sound.hertz);
  if (!data) return sound;
  // Only format 2 (two bytes per sample) fills samples; other formats still report ok with samples
  // empty.
  if (sound.format == 2) {
    sound.samples.resize(static_cast<size_t>(sound.frames) * sound.channels);
    std::memcpy(sound.samples.data(), data, sound.samples.size() * 2);
  }
  std::free(data);
  sound.ok = true;
  return sound;
}

std::vector<float> DecodedSound::Mono() const {
  std::vector<float> mono(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[static_cast<size_t>(i) * channels + c];
    // Mean of the channels scaled to -1..1: stereo samples 16384 and 0 give 0.25.
    mono[i] = sum / channels / 32768.0f;
  }
  return mono;
}
