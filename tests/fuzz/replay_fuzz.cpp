// The replay reader on any file content: it either refuses the bytes with a
// one-line reason or gives back a replay that encodes to the very same
// bytes, and whose every update the player can hand to an input device.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/replay.h"
#include "input/input_device.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "replay: %s\n", what);
  std::abort();
}

// Playing back is linear in the updates; this many cover every stream the
// fuzzer makes while keeping each run short.
constexpr uint32_t PlayedUpdates = 4096;

c_InputDevice* device;

void CheckFile(std::string_view bytes) {
  const VtReplayDecoded decoded = vt_replay_Decode(bytes);
  if (!decoded.replay) {
    Check(!decoded.reason.empty() && decoded.reason.find('\n') == std::string::npos, "a one-line reason");
    return;
  }
  const VtReplay& replay = *decoded.replay;
  Check(vt_replay_Encode(replay) == bytes, "a replay encodes to the bytes it was read from");
  Check(replay.header.updates <= vt_replay::MaxUpdates, "the update count is bounded");
  Check(replay.events.size() <= vt_replay::MaxEvents, "the event count is bounded");
  const auto side = [](int value, int least) { return value >= least && value <= vt_replay::MaxWindowSide; };
  Check(side(replay.header.deviceWidth, 1) && side(replay.header.deviceHeight, 1), "the window can be made");
  for (const VtReplayEvent& event : replay.events) {
    if (event.kind == VtReplayEventKind::Resize) Check(side(event.a, 0) && side(event.b, 0), "every resize can be made");
  }

  c_ReplayPlayer player(replay);
  size_t events = 0;
  for (uint32_t update = 0; update < replay.header.updates && update < PlayedUpdates; ++update) {
    for (const VtReplayEvent& event : player.EventsBefore(update)) {
      Check(event.update == update, "events come at their update");
      ++events;
    }
    player.Apply(*device);
    device->p_EndUpdate();
  }
  if (replay.header.updates <= PlayedUpdates) Check(events == replay.events.size(), "every event has its update");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  device = new c_InputDevice;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckFile(std::string_view(reinterpret_cast<const char*>(data), size));
  // The checksum turns away nearly every change before a field is read, so
  // each input is read again with its last four bytes made the checksum of
  // the rest.
  if (size < 4) return 0;
  std::string sealed(reinterpret_cast<const char*>(data), size);
  const uint32_t crc = vt_replay_Crc32(data, size - 4);
  for (int i = 0; i < 4; ++i) sealed[size - 4 + i] = static_cast<char>(crc >> (8 * i));
  CheckFile(sealed);
  return 0;
}
