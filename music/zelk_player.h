// The procedural music player: tunes stored as images, instrument samples and
// the sequencer that plays them on five voices.
// (Skeleton: the operations the game object calls, doing nothing yet; the
// music work fills in the rest.)
#pragma once

#include "host/vantel_types.h"

class c_ZelkPlayer : public Object {
 public:
  c_ZelkPlayer* m_new() { return this; }
  int p_Zelk_Init(int baseChannel, int drumKits, int leads, int accompaniments, int basses) { return 0; }
  int p_Zelk_StartTune(const String& name, int seed, int tempo) { return 0; }
  int p_Zelk_Alive_U(int paused, int enabled) { return 0; }
  int p_Zelk_Alive_R() { return 0; }
  int p_Zelk_Stop(int stopPlaying) { return 0; }
};
