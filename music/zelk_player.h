// The procedural music player: tunes stored as images, instrument samples and
// the sequencer that plays them on five voices.
// (Skeleton: the game object creates one; the music work fills in the rest.)
#pragma once

#include "host/vantel_types.h"

class c_ZelkPlayer : public Object {
 public:
};
