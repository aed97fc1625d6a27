// The composing tool: turns the note data in tools/music into the music
// player's tune images and renders the streamed play tune to Ogg Vorbis.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "assetkit/audio_out.h"
#include "assetkit/canvas.h"
#include "assetkit/synth.h"
#include "game/core/asset_table.h"
#include "generators.h"
#include "instruments.h"
#include "notes.h"

using namespace assetkit;

namespace {

// ---- Tune images -------------------------------------------------------

// The tracks of a tune image in track order: two drum tracks, lead,
// accompaniment, bass.
const char* const TuneTracks[] = {"drums-a", "drums-b", "lead", "accompany", "bass"};
// The note values that select drum samples 1 to 8.
const int DrumNotes[] = {13, 15, 17, 18, 20, 22, 24, 25};

// The MIDI number of the pitch an instrument plays at rate 1.
int rootMidi(InstrumentFamily family) {
  return static_cast<int>(std::lround(69 + 12 * std::log2(familyRootHz(family) / 440.0)));
}
int defaultVolume(InstrumentFamily family) { return family == Lead ? 24 : family == Accompany ? 20 : 27; }

struct Cell {
  int note = 0, volume = 0, effect = 0, parameter = 0;
};

bool encodeRow(const notes::Track& track, const notes::Row& row, Cell& cell, std::string& error) {
  if (!row.has) return true;
  const notes::Event& e = row.event;
  if (e.silence) {
    cell.volume = 31;
    return true;
  }
  if (e.pitches.size() != 1) {
    error = "chords cannot be stored in a tune image";
    return false;
  }
  if (track.drums) {
    cell.note = DrumNotes[e.pitches[0] - 1];
    cell.volume = e.volume;
    return true;
  }
  cell.note = vt_music_InstrumentRootNote + e.pitches[0] - rootMidi(track.family);
  cell.volume = e.volume ? e.volume : defaultVolume(track.family);
  if (cell.note < 1 || cell.note > 31) {
    error = "note out of the instrument's range";
    return false;
  }
  return true;
}

// Cells are stored in the blue byte of opaque pixels, value * 8 + 4 so that
// the value survives any rounding of the low bits; red and green only make
// the picture readable to the eye.
void putCell(Canvas& image, int frame, int track, int column, int row, int value) {
  int x = (frame % 8) * 64 + track * 8 + column, y = (frame / 8) * 64 + row;
  int blue = value == 0 ? 0 : value * 8 + 4;
  image.set(x, y, rgb(track * 48, value == 0 ? 0 : 90 + column * 40, blue));
}

bool writeTuneImage(const notes::Score& score, const std::string& out) {
  Canvas image(512, 512);
  for (int frame = 0; frame < 64; ++frame) {
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) putCell(image, frame, x / 8, x % 8, y, 0);
    }
  }
  for (int t = 0; t < 5; ++t) {
    const notes::Track* track = score.find(TuneTracks[t]);
    if (!track) {
      std::fprintf(stderr, "tune %s has no track %s\n", score.title.c_str(), TuneTracks[t]);
      return false;
    }
    if (track->patterns.size() > 63) {
      std::fprintf(stderr, "tune %s: track %s has more than 63 patterns\n", score.title.c_str(), TuneTracks[t]);
      return false;
    }
    for (size_t k = 0; k < track->patterns.size(); ++k) {
      const notes::Pattern& pattern = track->patterns[k];
      for (int y = 0; y < notes::PatternRows; ++y) {
        Cell cell;
        std::string error;
        if (!encodeRow(*track, pattern.rows[y], cell, error)) {
          std::fprintf(stderr, "tune %s, pattern %s row %d: %s\n", score.title.c_str(), pattern.name.c_str(), y,
                       error.c_str());
          return false;
        }
        const int values[4] = {cell.note, cell.volume, cell.effect, cell.parameter};
        for (int c = 0; c < 4; ++c) putCell(image, static_cast<int>(k), t, c, y, values[c]);
      }
    }
  }
  return writeFile(out + "/tunes/" + score.title + ".png", [&](const std::string& path) { return image.writePng(path); });
}

// ---- The streamed tune ---------------------------------------------------

constexpr int SongRate = 44100;

struct Mix {
  std::vector<float> left, right;
  explicit Mix(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  void add(size_t at, float v, float pan) {
    if (at >= left.size()) return;
    float angle = (pan + 1) * 0.25f * Pi;  // equal-power pan
    left[at] += v * std::cos(angle);
    right[at] += v * std::sin(angle);
  }
};

// One cycle of a timbre, keeping only the partials below 15 Hz at the
// given pitch so that high notes do not alias.
const std::vector<float>& waveTable(InstrumentFamily family, int number, float hz) {
  static std::map<std::tuple<int, int, int>, std::vector<float>> tables;
  int partials = std::max(1, static_cast<int>(15000.0f / hz));
  Timbre timbre = timbreFor(family, number);
  partials = std::min<int>(partials, static_cast<int>(timbre.harmonics.size()));
  auto key = std::make_tuple(static_cast<int>(family), number, partials);
  auto found = tables.find(key);
  if (found != tables.end()) return found->second;
  std::vector<float> table(2048, 0.0f);
  for (int k = 1; k <= partials; ++k) {
    float a = timbre.harmonics[k - 1];
    if (a == 0) continue;
    for (int i = 0; i < 2048; ++i) table[i] += a * std::sin(6.283185307179586 * k * i / 2048.0);
  }
  normalise(table, 1.0f);
  return tables[key] = table;
}

float readTable(const std::vector<float>& table, double phase) {
  double at = (phase - std::floor(phase)) * 2048.0;
  int i = static_cast<int>(at);
  float f = static_cast<float>(at - i);
  return table[i & 2047] * (1 - f) + table[(i + 1) & 2047] * f;
}

struct Envelope {
  float attack, decay, sustain, release;
};

Envelope envelopeFor(InstrumentFamily family) {
  if (family == Lead) return {0.008f, 0.2f, 0.65f, 0.12f};
  if (family == Accompany) return {0.004f, 0.22f, 0.3f, 0.09f};
  return {0.003f, 0.14f, 0.55f, 0.05f};
}

void renderNote(std::vector<float>& bus, size_t start, float seconds, const notes::Track& track, int pitch,
                float level) {
  float hz = 440.0f * std::pow(2.0f, (pitch - 69) / 12.0f);
  const std::vector<float>& table = waveTable(track.family, track.number, hz);
  Timbre timbre = timbreFor(track.family, track.number);
  Envelope env = envelopeFor(track.family);
  size_t length = static_cast<size_t>((seconds + env.release) * SongRate);
  double phase = 0, chorusPhase = 0.25;
  OnePole tone;
  for (size_t i = 0; i < length && start + i < bus.size(); ++i) {
    float t = static_cast<float>(i) / SongRate;
    float vibrato = track.family == Lead && t > 0.18f ? 0.003f * std::sin(TwoPi * 5.5f * t) : 0.0f;
    phase += hz * (1 + vibrato) / SongRate;
    chorusPhase += hz * 1.004f * (1 + vibrato) / SongRate;
    float v = readTable(table, phase) + timbre.chorusLevel * readTable(table, chorusPhase);
    if (track.family == Bass) v = tone.lowpass(v, 350 + 2500 * expDecay(t, 0.06f), SongRate);
    bus[start + i] += level * adsr(t, env.attack, env.decay, env.sustain, env.release, seconds) * v;
  }
}

// Adds a stereo echo of the bus into the mix: delayed copies alternate
// between the sides.
void echoInto(Mix& mix, const std::vector<float>& bus, float pan, size_t delay, float feedback, float level) {
  std::vector<float> echo(bus.size(), 0.0f);
  for (size_t i = delay; i < bus.size(); ++i) echo[i] = (bus[i - delay] + echo[i - delay] * feedback);
  for (size_t i = 0; i < bus.size(); ++i) {
    mix.add(i, bus[i], pan);
    size_t hop = i / delay;
    mix.add(i, echo[i] * level, hop % 2 == 0 ? -0.7f : 0.7f);
  }
}

// Where each row of a song starts, in frames of the mix.
struct SongTiming {
  double rowSeconds;
  size_t rowStart(size_t row) const { return static_cast<size_t>(std::llround(row * rowSeconds * SongRate)); }
};

// The track's rows over both passes of the arrangement; null where a section
// leaves the track silent. False (with a message) for a pattern it lacks.
bool flattenTrack(const notes::Score& score, const notes::Track& track, std::vector<const notes::Row*>& rows) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const notes::Section& section : score.arrangement) {
      auto chosen = section.patterns.find(track.name);
      const notes::Pattern* pattern = chosen == section.patterns.end() ? nullptr : track.find(chosen->second);
      if (chosen != section.patterns.end() && !pattern) {
        std::fprintf(stderr, "song %s: no pattern %s in track %s\n", score.title.c_str(), chosen->second.c_str(),
                     track.name.c_str());
        return false;
      }
      for (int r = 0; r < notes::PatternRows; ++r) rows.push_back(pattern ? &pattern->rows[r] : nullptr);
    }
  }
  return true;
}

// Plays a track's rows onto its own bus; drum samples are made once each.
void renderTrack(const notes::Track& track, const std::vector<const notes::Row*>& rows, const SongTiming& timing,
                 std::map<std::pair<int, int>, Samples>& drums, std::vector<float>& bus) {
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r] || !rows[r]->has || rows[r]->event.silence) continue;
    const notes::Event& e = rows[r]->event;
    float level = track.gain * (e.volume ? e.volume / 30.0f : 0.8f);
    size_t start = timing.rowStart(r);
    if (track.drums) {
      auto key = std::make_pair(track.number, e.pitches[0]);
      if (!drums.count(key)) drums[key] = drumSample(track.number, e.pitches[0], SongRate);
      const Samples& s = drums[key];
      for (size_t i = 0; i < s.size() && start + i < bus.size(); ++i) bus[start + i] += level * s[i];
      continue;
    }
    // A note lasts until the track's next event (or the section's end
    // when the next section leaves the track silent).
    size_t next = r + 1;
    while (next < rows.size() && rows[next] && !rows[next]->has) ++next;
    float seconds = static_cast<float>((next - r) * timing.rowSeconds) - 0.01f;
    for (int pitch : e.pitches) renderNote(bus, start, seconds, track, pitch, level / std::sqrt(e.pitches.size()));
  }
}

// The tune's level: the saturation approaches it and never reaches it.
constexpr float TunePeak = 0.9f * MixHeadroomGain;

// The second pass of the mix, interleaved, levelled by its peak through a
// gentle saturation that keeps drum peaks from dictating the level.
std::vector<float> secondPass(const Mix& mix, size_t loopFrames) {
  std::vector<float> stereo(loopFrames * 2);
  float peak = 0;
  for (size_t i = 0; i < loopFrames; ++i) {
    peak = std::max({peak, std::fabs(mix.left[loopFrames + i]), std::fabs(mix.right[loopFrames + i])});
  }
  float drive = 1.4f / std::max(peak, 1e-6f);
  for (size_t i = 0; i < loopFrames; ++i) {
    stereo[2 * i] = TunePeak * std::tanh(mix.left[loopFrames + i] * drive);
    stereo[2 * i + 1] = TunePeak * std::tanh(mix.right[loopFrames + i] * drive);
  }
  return stereo;
}

bool renderSong(const notes::Score& score, const std::string& out) {
  if (score.tempo <= 0 || score.arrangement.empty()) {
    std::fprintf(stderr, "song %s needs a tempo and an arrangement\n", score.title.c_str());
    return false;
  }
  const SongTiming timing{60.0 / score.tempo / 4.0};
  const size_t loopFrames = timing.rowStart(score.arrangement.size() * notes::PatternRows);
  // The arrangement is played twice and the second pass kept, so the notes
  // and echoes ringing over the end of the loop sound at its start.
  Mix mix(loopFrames * 2);
  std::map<std::pair<int, int>, Samples> drums;
  for (const notes::Track& track : score.tracks) {
    std::vector<const notes::Row*> rows;
    if (!flattenTrack(score, track, rows)) return false;
    std::vector<float> bus(mix.left.size(), 0.0f);
    renderTrack(track, rows, timing, drums, bus);
    if (!track.drums && track.family == Lead) {
      echoInto(mix, bus, track.pan, timing.rowStart(3), 0.35f, 0.35f);
    } else {
      for (size_t i = 0; i < bus.size(); ++i) mix.add(i, bus[i], track.pan);
    }
  }
  std::vector<float> stereo = secondPass(mix, loopFrames);
  return writeFile(out + "/" + vt_assets_StreamedTuneFile(),
                   [&](const std::string& path) { return writeOgg(path, stereo, 2, SongRate, 0.1f); });
}

}  // namespace

bool generateTunes(const std::string& out, const std::string& musicFolder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(musicFolder, error)) files.push_back(entry.path());
  if (error) {
    std::fprintf(stderr, "cannot read the music folder %s\n", musicFolder.c_str());
    return false;
  }
  std::sort(files.begin(), files.end());
  bool ok = true;
  std::set<std::string> made;
  for (const auto& file : files) {
    std::string extension = file.extension().string();
    if (extension != ".tune" && extension != ".song") continue;
    notes::Score score;
    std::string message;
    if (!notes::readScore(file.string(), score, message)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      ok = false;
      continue;
    }
    bool written = extension == ".tune" ? writeTuneImage(score, out) : renderSong(score, out);
    if (written) made.insert(score.title);
    ok = written && ok;
  }
  for (int mode = 1; mode <= 3; ++mode) {
    if (!made.count(vt_music_TuneNames[mode])) {
      std::fprintf(stderr, "no note data for the tune %s\n", vt_music_TuneNames[mode]);
      ok = false;
    }
  }
  if (!made.count(vt_assets::StreamedTune)) {
    std::fprintf(stderr, "no note data for the song %s\n", vt_assets::StreamedTune);
    ok = false;
  }
  return ok;
}
