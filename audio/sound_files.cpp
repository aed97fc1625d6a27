// Sound files read whole: the reader is chosen by the file name's extension,
// in any letter case.
#include "audio/sample_readers.h"
#include "base/data_files.h"

bool vt_audio_IsOggFile(const String& path) { return path.ToLower().EndsWith(".ogg"); }

unsigned char* vt_audio_ReadSoundFile(VtDataFiles* files, const String& path, int& length, int& channels,
                                      int& format, int& hertz) {
  FILE* file = vt_files_OpenForReading(files, path);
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
