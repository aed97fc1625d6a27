// Opening the default OpenAL device and creating a context on it takes tens
// of milliseconds (OpenAL Soft clears several megabytes of mixing memory).
// The program begins it on a worker thread as it starts, so that it runs
// beside opening the window; the audio device takes the result when it is
// made. Without a begun opening the device opens in place.
#pragma once

#include <AL/alc.h>

struct VtOpenedAudio {
  ALCdevice* device = nullptr;    // null when no device could be opened
  ALCcontext* context = nullptr;  // null when there is no device or no context
};

// Starts opening the default device on a worker thread (once; later calls
// do nothing until the result has been taken).
void vt_audio_BeginOpeningDevice();
// The device and context of the begun opening, waiting for it to finish, or
// a device and context opened now when none was begun. Each opening is
// taken once. The context is not made current here.
VtOpenedAudio vt_audio_TakeOpenedDevice();
