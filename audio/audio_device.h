// The OpenAL audio device with its 33 channels.
// (Skeleton: the members the host's delegate uses; the audio work fills in the rest.)
#pragma once

#include "host/vantel_types.h"

class gxtkAudio : public Object {
 public:
  gxtkAudio();
  virtual void Suspend();
  virtual void Resume();
};

int vt_audio_SetAudioDevice(gxtkAudio* device);
