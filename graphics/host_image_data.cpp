/*
 * Opens a game file for binary reading and decodes it as a PNG, closing the file either way.
 */
#include "graphics/png_decoder.h"
#include "host/vt_game.h"

unsigned char* VtGlfwGame::LoadImageData(const String& path, int& width, int& height, int& bytesPerPixel) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;
  unsigned char* pixels = vt_graphics_DecodeImage(file, width, height, bytesPerPixel);
  std::fclose(file);
  return pixels;
}
