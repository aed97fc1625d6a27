// The GLFW host's sound file loading: the reader is chosen by the file
// name's extension, in any letter case.
#include "audio/sample_readers.h"
#include "host/vt_game.h"

bool vt_audio_IsOggFile(const String& path) { return path.ToLower().EndsWith(".ogg"); }

unsigned char* VtGlfwGame::LoadAudioData(const String& path, int& length, int& channels, int& format, int& hertz) {
  FILE* file = OpenFile(path, "rb");
  if (!file) return nullptr;
  const String name = path.ToLower();
  unsigned char* data = nullptr;
  if (name.EndsWith(".wav")) {
    data = LoadWAV(file, length, channels, format, hertz);
  } else if (vt_audio_IsOggFile(path)) {
    data = LoadOGG(file, length, channels, format, hertz);
  }
  std::fclose(file);
  return data;
}
