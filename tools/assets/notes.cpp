/*
 * Parses the note data format into a Score. readScore opens the file and hands it to a
 * ScoreReader, which strips comments and dispatches each line by its first word. Track and pattern
 * lines append to score.tracks and track->patterns, while row lines collect in a body buffer that
 * closePattern repeats out to 64 rows when the next header, the arrangement or the end of file
 * arrives. The reader keeps a raw pointer into score.tracks, so each new track is pushed only
 * after closePattern has cleared that pointer.
 */
#include "notes.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace notes {

namespace {

// MIDI number of a note name such as c4, f#5 or bb3 (c4 = 60); -1 if bad.
int parsePitch(const std::string& text) {
  // Semitones above c, indexed by letter - 'a'; for example f#5 is 5 + 1 + 12 * (5 + 1) = 78, and
  // c4 is 0 + 12 * 5 = 60.
  static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (text.size() < 2) return -1;
  char letter = static_cast<char>(std::tolower(text[0]));
  if (letter < 'a' || letter > 'g') return -1;
  int pitch = steps[letter - 'a'];
  size_t i = 1;
  if (text[i] == '#') pitch += 1, ++i;
  else if (text[i] == 'b' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) pitch -= 1, ++i;
  // Exactly one octave digit must end the name, so octaves run from 0 to 9.
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  return pitch + 12 * (text[i] - '0' + 1);
}

bool parseEvent(const std::string& token, Event& event) {
  if (token == "-") {
    event.silence = true;
    return true;
  }
  std::string body = token;
  size_t colon = token.find(':');
  if (colon != std::string::npos) {
    body = token.substr(0, colon);
    // atoi gives 0 for an empty or non-numeric volume such as "c4:", which the range check then
    // rejects.
    event.volume = std::atoi(token.c_str() + colon + 1);
    if (event.volume < 1 || event.volume > 30) return false;
  }
  std::stringstream chord(body);
  std::string name;
  // One bad name in a chord rejects the whole token; an empty name from "c4++e4" fails parsePitch
  // on its length.
  while (std::getline(chord, name, '+')) {
    int pitch = parsePitch(name);
    if (pitch < 0) return false;
    event.pitches.push_back(pitch);
  }
  return !event.pitches.empty();
}

int drumSampleOf(char c) {
  // The sample number is the letter's position plus one, so k is 1 and x is 8; lowering the case
  // lets loud upper-case letters match too.
  static const std::string kinds = "kshoclmx";
  size_t at = kinds.find(static_cast<char>(std::tolower(c)));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

}  // namespace

const Pattern* Track::find(const std::string& wanted) const {
  for (const Pattern& p : patterns) {
    if (p.name == wanted) return &p;
  }
  return nullptr;
}

const Track* Score::find(const std::string& wanted) const {
  for (const Track& t : tracks) {
    if (t.name == wanted) return &t;
  }
  return nullptr;
}

namespace {

// Reads a score line by line. A line starts a tune, a track, a pattern or the
// arrangement, or holds the rows of the pattern being read.
class ScoreReader {
 public:
  ScoreReader(const std::string& path, Score& score, std::string& error) : path(path), score(score), error(error) {}

  bool read(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
      ++lineNumber;
      if (!readLine(withoutComment(line))) return false;
    }
    // Closes the last pattern, so a file may end in the middle of pattern rows.
    return closePattern();
  }

 private:
  // '#' starts a comment only at the start of a word (f#4 is a note).
  static std::string withoutComment(const std::string& line) {
    size_t hash = line.find('#');
    if (hash != std::string::npos && (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1])))) {
      return line.substr(0, hash);
    }
    return line;
  }

  bool readLine(const std::string& line) {
    std::stringstream words(line);
    std::string first;
    // Blank and comment-only lines are accepted.
    if (!(words >> first)) return true;
    if (first == "tune" || first == "song") {
      words >> score.title;
    } else if (first == "tempo") {
      words >> score.tempo;
    } else if (first == "track") {
      return closePattern() && openTrack(words);
    } else if (first == "pattern") {
      return closePattern() && openPattern(words);
    } else if (first == "rows") {
      // A missing or non-numeric value leaves 0 here, which is rejected.
      words >> rowsPerToken;
      if (rowsPerToken < 1) return fail("bad rows");
    } else if (first == "arrange") {
      if (!closePattern()) return false;
      // arranging stays set for the rest of the file, so every later line that starts with no
      // keyword is read as a section.
      arranging = true;
    } else if (arranging) {
      return readSection(first, words);
    } else if (track && track->drums) {
      return readDrumRows(line);
    } else if (track) {
      return readNoteRows(line);
    } else {
      return fail("unexpected text " + first);
    }
    return true;
  }

  bool openTrack(std::stringstream& words) {
    Track t;
    std::string kind;
    // A missing number leaves the default of 1.
    words >> t.name >> kind >> t.number;
    if (kind == "drums") t.drums = true;
    else if (kind == "lead") t.family = Lead;
    else if (kind == "accompany") t.family = Accompany;
    else if (kind == "bass") t.family = Bass;
    else return fail("unknown instrument " + kind);
    std::string key;
    float value;
    // Key and value pairs are read until one lacks a number; unknown keys are skipped.
    while (words >> key >> value) {
      if (key == "pan") t.pan = value;
      if (key == "gain") t.gain = value;
    }
    score.tracks.push_back(t);
    return true;
  }

  bool openPattern(std::stringstream& words) {
    std::string trackName, name;
    words >> trackName >> name;
    track = nullptr;
    // When several tracks share a name, the last one wins.
    for (Track& t : score.tracks) {
      if (t.name == trackName) track = &t;
    }
    if (!track) return fail("unknown track " + trackName);
    // The pattern's rows stay empty until closePattern fills them, and rowsPerToken is reset for
    // each pattern.
    track->patterns.push_back({name, {}});
    rowsPerToken = 1;
    return true;
  }

  bool readSection(const std::string& name, std::stringstream& words) {
    Section section{name, {}};
    std::string pair;
    while (words >> pair) {
      size_t eq = pair.find('=');
      if (eq == std::string::npos) return fail("expected track=pattern");
      // A track named twice in one section keeps its last pattern.
      section.patterns[pair.substr(0, eq)] = pair.substr(eq + 1);
    }
    score.arrangement.push_back(section);
    return true;
  }

  // One row a character: a drum letter (upper case loud), '.' for none.
  bool readDrumRows(const std::string& line) {
    for (char c : line) {
      if (std::isspace(static_cast<unsigned char>(c)) || c == '|') continue;
      Row row;
      if (c != '.') {
        int sample = drumSampleOf(c);
        if (!sample) return fail(std::string("unknown drum ") + c);
        row.has = true;
        row.event.pitches = {sample};
        // Upper case plays at volume 30, lower case at 18.
        row.event.volume = std::isupper(static_cast<unsigned char>(c)) ? 30 : 18;
      }
      body.push_back(row);
    }
    return true;
  }

  // One event a word, '.' for none, each followed by rowsPerToken - 1 empty rows.
  bool readNoteRows(const std::string& line) {
    std::stringstream tokens(line);
    std::string token;
    while (tokens >> token) {
      if (token == "|") continue;
      Row row;
      if (token != ".") {
        row.has = true;
        if (!parseEvent(token, row.event)) return fail("bad note " + token);
      }
      body.push_back(row);
      // With rows 2, the line "a1 ." gives a1, an empty row, the hold row and another empty row,
      // four rows in all.
      for (int i = 1; i < rowsPerToken; ++i) body.push_back(Row{});
    }
    return true;
  }

  // A finished pattern repeats its rows to fill 64.
  bool closePattern() {
    if (!track) return true;
    Pattern& p = track->patterns.back();
    // A 16-row body repeats four times; a 48-row body fails because 64 % 48 is 16.
    if (body.empty() || PatternRows % body.size() != 0) {
      return fail("pattern " + p.name + " has " + std::to_string(body.size()) + " rows, not a divisor of 64");
    }
    for (int r = 0; r < PatternRows; ++r) p.rows.push_back(body[r % body.size()]);
    body.clear();
    track = nullptr;
    return true;
  }

  bool fail(const std::string& why) {
    error = path + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  }

  const std::string& path;
  Score& score;
  std::string& error;
  Track* track = nullptr;  // the track whose pattern is being read
  std::vector<Row> body;   // the pattern's rows so far
  int rowsPerToken = 1;
  bool arranging = false;
  int lineNumber = 0;
};

}  // namespace

bool readScore(const std::string& path, Score& score, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  return ScoreReader(path, score, error).read(in);
}

}  // namespace notes
