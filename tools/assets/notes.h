// The note data format of the tunes in tools/music, read by the composing
// tool. A file holds tracks and their patterns of 64 rows:
//
//   # comment
//   tune Retro/Dunrake          (or: song Zirevuvi)
//   tempo 140                   (songs: beats per minute, 4 rows a beat)
//   track bass bass 1 [pan P] [gain G]
//                               (name, instrument: drums K | lead N |
//                                accompany N | bass N)
//   pattern bass walk           (track name, pattern name)
//   rows 2                      (rows per token for the lines that follow)
//   a1 . a2 a1 | c2:20 - ...    (melodic tokens)
//   K...S...K.K.S...            (drum rows, one character a row)
//   arrange                     (songs: sections of 64 rows, in order)
//   intro drums=beat bass=walk
//
// Melodic tokens: a note name with octave (c4, f#5, bb3), optionally
// ":volume" (1..30); "+" joins notes of a chord (songs only); "." holds;
// "-" silences; "|" is a bar line and takes no rows. Drum characters: K
// kick, S snare, H closed hat, O open hat, C clap, L low tom, M high tom,
// X crash (upper case loud, lower case soft); "." is an empty row. A
// pattern shorter than 64 rows repeats to fill them.
//
// A tune (a tune image of the music player) has the five tracks drums-a,
// drums-b, lead, accompany and bass; pattern k of a track becomes frame k.
// Its melodic notes are written at their sounding pitch and must lie within
// the instrument's 31 notes around its root. A song is rendered to audio
// and may have any tracks, chords and an arrangement.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "instruments.h"

namespace notes {

constexpr int PatternRows = 64;

struct Event {
  bool silence = false;
  std::vector<int> pitches;  // MIDI note numbers; for drums the sample 1..8
  int volume = 0;            // 1..30, 0 = the default
};

// One row: no event, a note (or chord), or a silence.
struct Row {
  bool has = false;
  Event event;
};

struct Pattern {
  std::string name;
  std::vector<Row> rows;  // PatternRows entries
};

struct Track {
  std::string name;
  bool drums = false;
  InstrumentFamily family = Lead;
  int number = 1;  // kit or instrument number
  float pan = 0, gain = 1;
  std::vector<Pattern> patterns;
  const Pattern* find(const std::string& name) const;
};

struct Section {
  std::string name;
  std::map<std::string, std::string> patterns;  // track name -> pattern name
};

struct Score {
  std::string title;  // the tune or song name
  float tempo = 0;
  std::vector<Track> tracks;
  std::vector<Section> arrangement;
  const Track* find(const std::string& name) const;
};

// Reads a file; on failure returns false with a message "file:line: why".
bool readScore(const std::string& path, Score& score, std::string& error);

}  // namespace notes
