// The procedural music player: tunes stored as images, instrument samples and
// the sequencer that plays them on five voices.
//
// A tune image holds 64 frames of 64 x 64 pixels; frame k is pattern k, and
// inside it pixel (8t + c, y) is column c of row y of track t, its value the
// premultiplied blue byte / 8. Starting a tune loads the image and the chosen
// instruments over successive rendered frames (70 steps, up to three per
// frame). The sequencer then plays one row per due time: two drum voices and
// three melodic voices, with patterns, mute states and transpositions drawn
// from the shared random generator seeded by the tune's seed and its
// progress, so the same tune, seed and tempo always give the same notes on
// the same rows.
#pragma once

#include "base/vantel_types.h"
#include "music/music_files.h"

class c_Image;
class c_Sound;

class c_ZelkPlayer : public Object {
 public:
  // Cells of one pattern: 8 tracks of 64 rows of 8 columns.
  static constexpr int PatternCells = 4096;
  static constexpr int TrackCells = 512;
  static constexpr int RowCells = 8;
  // Patterns held by tuneData; frames 0 to 62 of a tune image are decoded.
  static constexpr int PatternCount = vt_music_TuneFrameCount;
  static constexpr int DecodedPatterns = 63;
  static constexpr int FrameSize = vt_music_TuneFrameSize;
  static constexpr int LoadSteps = 70;
  static constexpr int RowsPerPass = 64;

  c_ZelkPlayer();
  ~c_ZelkPlayer() override;
  c_ZelkPlayer(const c_ZelkPlayer&) = delete;
  c_ZelkPlayer& operator=(const c_ZelkPlayer&) = delete;

  c_ZelkPlayer* m_new() { return this; }

  // Loading and starting.
  int p_Zelk_Init(int baseChannel, int drumKits, int leads, int accompaniments, int basses);
  int p_Zelk_StartTune(const String& name, int seed, int tempo);
  int p_Zelk_LoadChunk();
  // First thing of every render: up to three loading steps, then the render
  // device is cleared to black.
  int p_Zelk_Alive_R();
  // A whole number from a to b, drawn from vt_random_Seed.
  int p_Rand(float a, float b);

  // Sequencer.
  int p_Zelk_Alive_U(int paused, int enabled);
  int p_Zelk_Stop(int stopPlaying);
  int p_Zelk_MusicPlay();
  int p_Zelk_PlayNote(int voice, int note, int volume, int effect, int parameter);
  String p_Zelk_GetChord(int k);
  float p_GetPitch(int n);
  float p_GetPitch_Alpha(int key);

  int baseChannel = 0;
  Array<int> instrumentCounts{8};
  int loadStep = 0;
  Array<int> instrumentChoice{8};
  Array<c_Sound*> drumKitA{9};      // owned; elements 1 to 8
  Array<c_Sound*> drumKitB{9};      // owned; elements 1 to 8
  Array<c_Sound*> melodicSounds{8};  // owned; elements 2 lead, 3 accompaniment, 4 bass
  String tunePath;
  c_Image* tuneImage = nullptr;  // owned
  Array<int> tuneData{PatternCount * PatternCells + 1};
  Array<int> lastPattern{8};
  int nextRowTime = 0;
  int playState = 0;  // 0 stopped, 2 playing
  int voiceCount = 5;
  Array<int> voiceChannel{8};
  Array<int> voiceSounding{8};
  Array<int> voicePattern{8};
  int row = 0;
  int passesLeft = 0;
  Array<int> voiceMuted{8};
  Array<int> voiceFill{8};
  Array<int> voiceMuteNext{8};
  float chordPitch = 0;
  String chordQueue;
  Array<float> voiceRate{8};
  Array<float> voiceEnvelope{8};
  float masterVolume = 0.5f;
  Array<float> voiceVolume{8};
  int melodicLoop = 1;
  int tempo = 95;
  int tuneSeed = 0;
  int sectionIndex = 0;

 private:
  // Voice v's pattern, mute states and lead-in flag for the current section.
  void DrawVoiceSection(int voice);
  void LoadInstrument(int step);
  void DecodeFrame(int frame);

  // The steps of p_Zelk_PlayNote, in the order a row's cell is played.
  // Whether the voice stays silent on this row.
  int MutedOnThisRow(int voice) const;
  // The transposition of the chord queue's current key, 1 while stopped.
  void TakeChordPitch();
  void StrikeDrum(int voice, int note, int channel);
  // The volume column sets the voice's level; returns the level it fades from.
  float ApplyVolumeColumn(int voice, int volume, int channel, int muted);
  void FadeEnvelope(int voice, int channel, float level);
  void StartMelodicNote(int voice, int note, int channel);
  // Effects 1 to 4 bend the pitch of the note still sounding.
  void BendPitch(int voice, int channel, int effect, int parameter);

  Array<int> framePixels{FrameSize * FrameSize};  // read-back buffer of one decoded frame
};

// Fills the 4096 cells of pattern k in tuneData from frame k of the image and
// raises lastPattern[t] to k for every track t with a non-zero cell. The
// first draws the frame into the render device's frame buffer at (0, 0) and
// reads it back (only inside a render); the second reads the image's own
// premultiplied pixels. Both give (blue x alpha / 255) / 8 per cell.
void vt_zelk_DecodeFrameRendered(c_Image* image, int frame, Array<int>& pixels, Array<int>& tuneData,
                                 Array<int>& lastPattern);
void vt_zelk_DecodeFrameDirect(c_Image* image, int frame, Array<int>& tuneData, Array<int>& lastPattern);
// Whether vt_zelk_DecodeFrameRendered can work now: a render is under way on a
// device of at least 64 x 64 pixels with an OpenGL context current.
bool vt_zelk_CanDecodeInFrameBuffer();
