// Readers that decode a whole sound file into interleaved PCM.
//
// Each returns a block of length x channels x format bytes, allocated with
// malloc and owned by the caller, or null when the stream is not a file of
// its kind (nothing is printed), when it would decode to more than
// MaxSampleBytes, or when memory runs out. format is the bytes per sample: 1
// for unsigned 8-bit, 2 for signed 16-bit little-endian.
#pragma once

#include <cstddef>
#include <cstdio>

// The most sample data one sound may hold: over six minutes of 16-bit
// stereo at 44100 Hz, far beyond any sound of the game. Checked from the
// file's header before the samples are allocated.
inline constexpr size_t MaxSampleBytes = size_t{64} << 20;

// A RIFF WAVE file with plain PCM: the format chunk first, other chunks
// before the data skipped.
unsigned char* LoadWAV(FILE* file, int& length, int& channels, int& format, int& hertz);

// An Ogg Vorbis stream, decoded to 16-bit samples with libvorbisfile. Damaged
// pages are skipped; a stream cut short gives what it holds. The file stays
// open.
unsigned char* LoadOGG(FILE* file, int& length, int& channels, int& format, int& hertz);

// Takes an Ogg Vorbis stream's samples as they are decoded: Begin once the
// format is known, with the byte count the stream claims (0 when it claims
// none), then Put with every piece in order. Either refuses with false,
// which ends the decoding as failed.
class OggSink {
 public:
  virtual ~OggSink() = default;
  virtual bool Begin(int channels, int hertz, size_t claimedBytes) = 0;
  virtual bool Put(const unsigned char* bytes, size_t count) = 0;
};

// What DecodeOGG read: bytes is what the sink received, in 16-bit samples.
struct OggStreamInfo {
  int channels = 0;
  int hertz = 0;
  size_t bytes = 0;
};

// Decodes the stream as LoadOGG does, into the sink a piece at a time, so
// that no copy of the whole sound is made on the way. False when LoadOGG
// would give null or the sink refused.
bool DecodeOGG(FILE* file, OggSink& sink, OggStreamInfo& stream);

class String;
class VtDataFiles;
// Whether a sound file is read as Ogg Vorbis: its name ends in ".ogg", in
// any letter case.
bool vt_audio_IsOggFile(const String& path);
// A whole sound file read through the files (or by file path without any)
// with the reader its name's extension chooses, in any letter case: ".wav"
// or ".ogg". Null when the file cannot be opened or decoded, or has another
// extension.
unsigned char* vt_audio_ReadSoundFile(VtDataFiles* files, const String& path, int& length, int& channels,
                                      int& format, int& hertz);
