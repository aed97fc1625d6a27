/*
 * Opens the default OpenAL device and a context on it, either on a worker thread begun early or in
 * place when the result is taken.
 */
#include "audio/device_opening.h"

#include <future>

namespace {

VtOpenedAudio OpenDefaultDevice() {
  VtOpenedAudio opened;
  opened.device = alcOpenDevice(nullptr);
  if (opened.device) opened.context = alcCreateContext(opened.device, nullptr);
  return opened;
}

std::future<VtOpenedAudio> pendingOpening;

}  // namespace

void vt_audio_BeginOpeningDevice() {
  if (!pendingOpening.valid()) pendingOpening = std::async(std::launch::async, OpenDefaultDevice);
}

VtOpenedAudio vt_audio_TakeOpenedDevice() {
  // get empties the future, so a later vt_audio_BeginOpeningDevice can start a fresh opening.
  return pendingOpening.valid() ? pendingOpening.get() : OpenDefaultDevice();
}
