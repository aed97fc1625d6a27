/*
 * Builds the music player's file names, relative to the data folder, by splicing a game mode or
 * instrument numbers into fixed paths.
 */
#include "music/music_files.h"

std::string vt_music_TuneFile(int gameMode) {
  if (gameMode < vt_music_FirstTuneMode || gameMode > vt_music_LastTuneMode) return "";
  return std::string("tunes/") + vt_music_TuneNames[gameMode] + ".png";
}

// Kit 2, sample 5 gives "inst/d2-5.wav"; kit and sample are not range-checked.
std::string vt_music_DrumSampleFile(int kit, int sample) {
  return "inst/d" + std::to_string(kit) + "-" + std::to_string(sample) + ".wav";
}

std::string vt_music_LeadFile(int number) { return "inst/lead" + std::to_string(number) + ".wav"; }
std::string vt_music_AccompanyFile(int number) { return "inst/accompany" + std::to_string(number) + ".wav"; }
std::string vt_music_BassFile(int number) { return "inst/bass" + std::to_string(number) + ".wav"; }
