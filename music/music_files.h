// The music player's files: the tune image of each game mode and the
// instrument samples, with what the player needs to know of them. The
// game's asset table lists these with its own files.
#pragma once

#include <string>

// Tune image per game mode (index 1..3), read from "tunes/" + name + ".png"
// as 64 frames of 64 x 64.
inline constexpr const char* vt_music_TuneNames[] = {"", "Pelmora/Tune_12", "Retro/Dunrake", "Retro/Tolvesque"};
inline constexpr int vt_music_FirstTuneMode = 1;
inline constexpr int vt_music_LastTuneMode = 3;
inline constexpr int vt_music_TuneFrameSize = 64;
inline constexpr int vt_music_TuneFrameCount = 64;

// Instrument counts: drum kits, leads, accompaniments, basses. Drum kit k
// holds the samples "inst/d<k>-1.wav" to "inst/d<k>-8.wav".
inline constexpr int vt_music_DrumKitCount = 4;
inline constexpr int vt_music_DrumKitSamples = 8;
inline constexpr int vt_music_LeadCount = 3;
inline constexpr int vt_music_AccompanyCount = 3;
inline constexpr int vt_music_BassCount = 4;

// The note number (1..31) whose pitch a melodic instrument plays at rate 1,
// and that pitch in hertz for each family: C5 for leads, C4 for
// accompaniments, C2 for basses.
inline constexpr int vt_music_InstrumentRootNote = 13;
inline constexpr float vt_music_LeadRootHz = 523.2511f;
inline constexpr float vt_music_AccompanyRootHz = 261.6256f;
inline constexpr float vt_music_BassRootHz = 65.40639f;

// File names, relative to the data folder.
std::string vt_music_TuneFile(int gameMode);  // empty outside 1..3
std::string vt_music_DrumSampleFile(int kit, int sample);
std::string vt_music_LeadFile(int number);
std::string vt_music_AccompanyFile(int number);
std::string vt_music_BassFile(int number);
