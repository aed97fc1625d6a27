// Readers that decode a whole sound file into interleaved PCM.
//
// Each returns a block of length x channels x format bytes, allocated with
// malloc and owned by the caller, or null when the stream is not a file of
// its kind (nothing is printed). format is the bytes per sample: 1 for
// unsigned 8-bit, 2 for signed 16-bit little-endian.
#pragma once

#include <cstdio>

// A RIFF WAVE file with plain PCM: the format chunk first, other chunks
// before the data skipped.
unsigned char* LoadWAV(FILE* file, int& length, int& channels, int& format, int& hertz);

// An Ogg Vorbis stream, decoded to 16-bit samples. The file stays open.
unsigned char* LoadOGG(FILE* file, int& length, int& channels, int& format, int& hertz);
