/*
 * Turns interleaved float samples into sound files. writeWav clamps each sample to 16 bits and
 * writes it after a 44-byte RIFF header built with the little-endian helpers. writeOgg hands the
 * samples to libvorbis in chunks of 4096 frames, feeds the packets it returns into an Ogg stream
 * and copies each finished page to the file. Both return false when the file cannot be opened, and
 * report success only if the stream saw no error and closed without failing.
 */
#include "assetkit/audio_out.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace assetkit {

namespace {

// Low byte first; put32 writes its low half first, so 0x12345678 becomes the bytes 78 56 34 12.
void put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xffff));
  put16(f, static_cast<uint16_t>(v >> 16));
}

int16_t toPcm(float v) {
  float s = std::max(-1.0f, std::min(1.0f, v)) * 32767.0f;
  return static_cast<int16_t>(std::lround(s));
}

// With flush set, pages are forced out even when they are not full; otherwise only full pages
// leave the stream. Returns false at the first short write.
bool writePages(std::FILE* f, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, f) != static_cast<size_t>(page.header_len)) return false;
    if (std::fwrite(page.body, 1, page.body_len, f) != static_cast<size_t>(page.body_len)) return false;
  }
  return true;
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Every interleaved value takes two bytes: 1000 values give 2000 data bytes and a RIFF size of
  // 2036, the file length less its first eight bytes.
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  put32(f, 36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, static_cast<uint16_t>(channels));
  put32(f, static_cast<uint32_t>(rate));
  // Byte rate, then block alignment: 176400 and 4 for 44100 Hz stereo.
  put32(f, static_cast<uint32_t>(rate * channels * 2));
  put16(f, static_cast<uint16_t>(channels * 2));
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, dataBytes);
  for (float s : samples) put16(f, static_cast<uint16_t>(toPcm(s)));
  bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

bool writeOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate, float quality) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  // A failed encoder setup skips all encoding, but the info and comment are still cleared and the
  // file closed, and false is returned.
  bool ok = vorbis_encode_init_vbr(&info, channels, rate, quality) == 0;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", "Zirevuvi");
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  if (ok) {
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, 0x42524b4c);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing here gives the three header packets pages of their own, ahead of any audio page.
    ok = writePages(f, stream, true);

    // Integer division drops a trailing partial frame.
    const long frames = static_cast<long>(samples.size() / channels);
    const long chunk = 4096;
    // Moves each block libvorbis has ready through analysis and bitrate management, writing full
    // pages as packets come out; stops once a write fails.
    auto drain = [&] {
      while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
          ogg_stream_packetin(&stream, &packet);
          ok = writePages(f, stream, false);
        }
      }
    };
    for (long start = 0; ok && start < frames; start += chunk) {
      long count = std::min(chunk, frames - start);
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(start + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // end of stream
    // The last drain takes out the final packets, and the flush writes the partly filled last
    // page.
    drain();
    ok = ok && writePages(f, stream, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
  }
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  ok = ok && std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace assetkit
