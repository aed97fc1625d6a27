// Writes starting inputs for the fuzzers: small valid WAVE files of each
// shape the reader accepts, and short Ogg Vorbis streams.
#include <fstream>

#include "tests/audio/sound_files.h"

namespace {
void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string wav = argv[1], ogg = argv[2];
  Put(wav + "/mono8.wav", PcmWav(1, 8000, 8, std::string(16, '\x80')));
  Put(wav + "/stereo16.wav", PcmWav(2, 22050, 16, SineTone16(22050, 440, 0.002)));
  Put(wav + "/fmt18-list.wav", Riff(Chunk("fmt ", FmtBody(1, 1, 11025, 16, Le16(0))) + Chunk("LIST", "INFOabc") +
                                    std::string(1, '\0') + Chunk("data", std::string(8, '\1'))));
  Put(ogg + "/mono.ogg", EncodeOgg(1, 8000, 2000));
  Put(ogg + "/stereo.ogg", EncodeOgg(2, 22050, 3000));
  return 0;
}
