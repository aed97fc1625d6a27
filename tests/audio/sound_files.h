// Test sound files made on the spot: RIFF WAVE files chunk by chunk, sine
// tones, Ogg Vorbis files encoded with libvorbisenc, and a reader for the
// mix that OpenAL Soft's wave writer captures.
#pragma once

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

inline std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
inline std::string Le16(uint16_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }

inline std::string Chunk(const std::string& tag, const std::string& body) { return tag + Le32(static_cast<uint32_t>(body.size())) + body; }

// A format chunk body; extra bytes make it longer than 16.
inline std::string FmtBody(int compression, int channels, int hertz, int bits, const std::string& extra = "") {
  const int align = channels * bits / 8;
  return Le16(static_cast<uint16_t>(compression)) + Le16(static_cast<uint16_t>(channels)) +
         Le32(static_cast<uint32_t>(hertz)) + Le32(static_cast<uint32_t>(hertz * align)) +
         Le16(static_cast<uint16_t>(align)) + Le16(static_cast<uint16_t>(bits)) + extra;
}

// "RIFF", a size, "WAVE" and the chunks as given.
inline std::string Riff(const std::string& chunks) { return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks; }

inline std::string PcmWav(int channels, int hertz, int bits, const std::string& data) {
  return Riff(Chunk("fmt ", FmtBody(1, channels, hertz, bits)) + Chunk("data", data));
}

// Mono 16-bit sine samples.
inline std::string SineTone16(int hertz, double frequency, double seconds, double amplitude = 0.5) {
  std::string pcm;
  const int frames = static_cast<int>(hertz * seconds);
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(32767 * amplitude * std::sin(2 * M_PI * frequency * i / hertz)));
    pcm += Le16(static_cast<uint16_t>(v));
  }
  return pcm;
}

// An Ogg Vorbis file of frames sample frames of a sine tone in every channel.
inline std::string EncodeOgg(int channels, int hertz, int frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, channels, hertz, 0.3f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::string file;
  ogg_page page;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  auto writePage = [&] {
    file.append(reinterpret_cast<char*>(page.header), static_cast<size_t>(page.header_len));
    file.append(reinterpret_cast<char*>(page.body), static_cast<size_t>(page.body_len));
  };
  while (ogg_stream_flush(&stream, &page)) writePage();

  const int step = 1024;
  for (int done = 0; done <= frames;) {
    const int count = std::min(step, frames - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int c = 0; c < channels; ++c)
        for (int i = 0; i < count; ++i) buffer[c][i] = 0.5f * std::sin(2 * M_PI * 440.0 * (done + i) / hertz);
    }
    vorbis_analysis_wrote(&dsp, count);  // a count of 0 ends the stream
    done += count > 0 ? count : 1;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) writePage();
      }
    }
  }
  while (ogg_stream_flush(&stream, &page)) writePage();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return file;
}

// The 16-bit stereo mix in a captured WAVE file: left and right per frame.
struct CapturedMix {
  int hertz = 0;
  std::vector<float> left, right;
};

inline CapturedMix ReadCapture(const std::string& bytes) {
  CapturedMix mix;
  int channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string tag = bytes.substr(at, 4);
    uint32_t size;
    std::memcpy(&size, bytes.data() + at + 4, 4);
    if (tag == "fmt ") {
      channels = static_cast<unsigned char>(bytes[at + 10]);
      std::memcpy(&mix.hertz, bytes.data() + at + 12, 4);
      bits = static_cast<unsigned char>(bytes[at + 22]);
    } else if (tag == "data" && channels == 2 && bits == 16) {
      // The writer may not have patched the size in yet: read to the end.
      for (size_t i = at + 8; i + 4 <= bytes.size(); i += 4) {
        int16_t l, r;
        std::memcpy(&l, bytes.data() + i, 2);
        std::memcpy(&r, bytes.data() + i + 2, 2);
        mix.left.push_back(l / 32768.0f);
        mix.right.push_back(r / 32768.0f);
      }
      return mix;
    }
    at += 8 + size + (size & 1);
  }
  return mix;
}

// Frequency and loudness of the sounding part of one channel of a mix.
struct ToneMeasure {
  double frequency = 0;
  double rms = 0;
};

inline ToneMeasure MeasureTone(const std::vector<float>& samples, int hertz) {
  size_t first = 0, last = samples.size();
  while (first < last && std::fabs(samples[first]) < 0.01f) ++first;
  while (last > first && std::fabs(samples[last - 1]) < 0.01f) --last;
  // The middle half of the sound, away from its start and end.
  const size_t from = first + (last - first) / 4, to = last - (last - first) / 4;
  ToneMeasure tone;
  if (to <= from + 2) return tone;
  int crossings = 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    sum += samples[i] * samples[i];
  }
  tone.frequency = crossings / 2.0 / (static_cast<double>(to - from) / hertz);
  tone.rms = std::sqrt(sum / static_cast<double>(to - from));
  return tone;
}
