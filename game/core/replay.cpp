// The replay format (see replay.h and docs/replay-format.md).

#include "game/core/replay.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

using namespace vt_replay;

// Bits of an entry's mask: what changed in the update, and whether events
// act before it.
constexpr uint8_t ChangedKeys = 0x01;
constexpr uint8_t HasHits = 0x02;
constexpr uint8_t HasChars = 0x04;
constexpr uint8_t ChangedMouse = 0x08;
constexpr uint8_t ChangedTouches = 0x10;
constexpr uint8_t ChangedAxes = 0x20;
constexpr uint8_t ChangedAccel = 0x40;
constexpr uint8_t HasEvents = 0x80;

// The file with an empty game version and an empty stream: the magic, the
// format version, the version's length, the mode, six 32-bit fields, the two
// start arrays with their counts, four more 32-bit fields, the checksum.
constexpr size_t ChecksumBytes = 4;
constexpr size_t SmallestFile = sizeof(Magic) + 2 + 1 + 1 + 6 * 4 + 1 + StartIntCount * 4 + 1 +
                                StartFloatCount * 4 + 4 * 4 + ChecksumBytes;
static_assert(SmallestFile == 422);

// ---- Writing ----

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out(out) {}
  void Byte(uint8_t value) { out.push_back(value); }
  void U16(uint16_t value) {
    Byte(static_cast<uint8_t>(value));
    Byte(static_cast<uint8_t>(value >> 8));
  }
  void U32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<uint8_t>(value >> shift));
  }
  void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
  void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
  // Seven bits a byte, low first; the top bit says another byte follows.
  void Var(uint32_t value) {
    while (value >= 0x80) {
      Byte(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    Byte(static_cast<uint8_t>(value));
  }

 private:
  std::vector<uint8_t>& out;
};

// ---- Reading: every read checks its bounds and fails from then on ----

class Reader {
 public:
  Reader(const uint8_t* bytes, size_t count) : at(bytes), end(bytes + count) {}
  bool Ok() const { return ok; }
  size_t Left() const { return static_cast<size_t>(end - at); }
  const uint8_t* Here() const { return at; }
  uint8_t Byte() {
    if (!ok || at == end) return Fail();
    return *at++;
  }
  uint16_t U16() {
    uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  uint32_t U32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= static_cast<uint32_t>(Byte()) << shift;
    return value;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() { return std::bit_cast<float>(U32()); }
  // At most five bytes; a value above 32 bits fails.
  uint32_t Var() {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t byte = Byte();
      if (shift == 28 && byte > 0x0F) return Fail();
      value |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    return Fail();
  }
  // A count that must not exceed limit.
  uint32_t Count(uint32_t limit) {
    uint32_t value = Var();
    return value <= limit ? value : Fail();
  }
  uint8_t Fail() {
    ok = false;
    at = end;
    return 0;
  }

 private:
  const uint8_t* at;
  const uint8_t* end;
  bool ok = true;
};

void FlipKey(VtReplayInput& input, int code) { input.keysDown[code / 64] ^= uint64_t{1} << (code % 64); }

template <size_t N>
bool IsOneOf(const int (&keys)[N], int code) {
  return std::find(std::begin(keys), std::end(keys), code) != std::end(keys);
}

// The held and positional parts (everything but hits and characters) are
// unchanged from the previous update.
uint8_t ChangesFrom(const VtReplayInput& previous, const VtReplayInput& now) {
  uint8_t mask = 0;
  if (now.keysDown != previous.keysDown) mask |= ChangedKeys;
  if (now.hitCount > 0) mask |= HasHits;
  if (now.charCount > 0) mask |= HasChars;
  if (now.mouseX != previous.mouseX || now.mouseY != previous.mouseY) mask |= ChangedMouse;
  if (now.touchX != previous.touchX || now.touchY != previous.touchY) mask |= ChangedTouches;
  if (now.axes != previous.axes) mask |= ChangedAxes;
  if (now.accelX != previous.accelX || now.accelY != previous.accelY || now.accelZ != previous.accelZ) {
    mask |= ChangedAccel;
  }
  return mask;
}

// Floats compare by their bits, so that a NaN the device holds is a change
// once and the same NaN again is none.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void WriteEntry(Writer& out, const VtReplayInput& previous, const VtReplayInput& now, uint8_t mask,
                const std::vector<VtReplayEvent>& events) {
  out.Byte(mask);
  if (mask & ChangedKeys) {
    int flipped = 0;
    for (size_t w = 0; w < now.keysDown.size(); ++w) flipped += std::popcount(now.keysDown[w] ^ previous.keysDown[w]);
    out.Var(static_cast<uint32_t>(flipped));
    int last = 0;
    for (size_t w = 0; w < now.keysDown.size(); ++w) {
      for (uint64_t bits = now.keysDown[w] ^ previous.keysDown[w]; bits != 0; bits &= bits - 1) {
        const int code = static_cast<int>(w * 64) + std::countr_zero(bits);
        out.Var(static_cast<uint32_t>(code - last));
        last = code;
      }
    }
  }
  if (mask & HasHits) {
    out.Var(static_cast<uint32_t>(now.hitCount));
    for (int i = 0; i < now.hitCount; ++i) out.Var(now.hits[i]);
  }
  if (mask & HasChars) {
    out.Var(static_cast<uint32_t>(now.charCount));
    for (int i = 0; i < now.charCount; ++i) out.Var(static_cast<uint32_t>(now.chars[i]));
  }
  if (mask & ChangedMouse) {
    out.F32(now.mouseX);
    out.F32(now.mouseY);
  }
  if (mask & ChangedTouches) {
    int changed = 0;
    for (int i = 0; i < TouchCount; ++i) {
      changed += !SameBits(now.touchX[i], previous.touchX[i]) || !SameBits(now.touchY[i], previous.touchY[i]);
    }
    out.Var(static_cast<uint32_t>(changed));
    for (int i = 0; i < TouchCount; ++i) {
      if (SameBits(now.touchX[i], previous.touchX[i]) && SameBits(now.touchY[i], previous.touchY[i])) continue;
      out.Byte(static_cast<uint8_t>(i));
      out.F32(now.touchX[i]);
      out.F32(now.touchY[i]);
    }
  }
  if (mask & ChangedAxes) {
    int changed = 0;
    for (int i = 0; i < AxisCount; ++i) changed += !SameBits(now.axes[i], previous.axes[i]);
    out.Var(static_cast<uint32_t>(changed));
    for (int i = 0; i < AxisCount; ++i) {
      if (SameBits(now.axes[i], previous.axes[i])) continue;
      out.Byte(static_cast<uint8_t>(i));
      out.F32(now.axes[i]);
    }
  }
  if (mask & ChangedAccel) {
    out.F32(now.accelX);
    out.F32(now.accelY);
    out.F32(now.accelZ);
  }
  if (mask & HasEvents) {
    out.Var(static_cast<uint32_t>(events.size()));
    for (const VtReplayEvent& event : events) {
      out.Byte(static_cast<uint8_t>(event.kind));
      if (event.kind == VtReplayEventKind::Resize) {
        out.Var(static_cast<uint32_t>(event.a));
        out.Var(static_cast<uint32_t>(event.b));
      } else if (event.kind == VtReplayEventKind::FullScreen) {
        out.Byte(static_cast<uint8_t>(event.a));
      } else if (event.kind == VtReplayEventKind::ReleaseKey) {
        out.Var(static_cast<uint32_t>(event.a));
      }
    }
  }
}

// Reads one entry's mask and payload into input (which holds the previous
// update's input), and its events into events when given. The hits and
// characters of the previous update are cleared first.
bool ReadEntry(Reader& in, VtReplayInput& input, uint32_t update, std::vector<VtReplayEvent>* events) {
  input.hitCount = 0;
  input.charCount = 0;
  const uint8_t mask = in.Byte();
  if (mask == 0) return false;  // an entry that changes nothing is written as a run
  if (mask & ChangedKeys) {
    const uint32_t count = in.Count(KeyCount);
    int code = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t step = in.Count(KeyCount);
      if ((i > 0 && step == 0) || code + static_cast<int>(step) >= KeyCount) return false;
      code += static_cast<int>(step);
      FlipKey(input, code);
    }
  }
  if (mask & HasHits) {
    input.hitCount = static_cast<int>(in.Count(HitCount));
    for (int i = 0; i < input.hitCount; ++i) input.hits[i] = static_cast<uint16_t>(in.Count(KeyCount - 1));
  }
  if (mask & HasChars) {
    input.charCount = static_cast<int>(in.Count(CharCount));
    for (int i = 0; i < input.charCount; ++i) input.chars[i] = static_cast<int32_t>(in.Var());
  }
  if (mask & ChangedMouse) {
    input.mouseX = in.F32();
    input.mouseY = in.F32();
  }
  if (mask & ChangedTouches) {
    const uint32_t count = in.Count(TouchCount);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t index = in.Byte();
      if (index >= TouchCount) return false;
      input.touchX[index] = in.F32();
      input.touchY[index] = in.F32();
    }
  }
  if (mask & ChangedAxes) {
    const uint32_t count = in.Count(AxisCount);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t index = in.Byte();
      if (index >= AxisCount) return false;
      input.axes[index] = in.F32();
    }
  }
  if (mask & ChangedAccel) {
    input.accelX = in.F32();
    input.accelY = in.F32();
    input.accelZ = in.F32();
  }
  if (mask & HasEvents) {
    const uint32_t count = in.Count(MaxEvents);
    if (count == 0) return false;
    for (uint32_t i = 0; i < count && in.Ok(); ++i) {
      VtReplayEvent event;
      event.update = update;
      const uint8_t kind = in.Byte();
      event.kind = static_cast<VtReplayEventKind>(kind);
      switch (event.kind) {
        case VtReplayEventKind::Suspend:
        case VtReplayEventKind::Resume:
          break;
        case VtReplayEventKind::Resize:
          event.a = static_cast<int32_t>(in.Count(INT32_MAX));
          event.b = static_cast<int32_t>(in.Count(INT32_MAX));
          break;
        case VtReplayEventKind::FullScreen:
          event.a = in.Byte();
          if (event.a > 1) return false;
          break;
        case VtReplayEventKind::ReleaseKey:
          event.a = static_cast<int32_t>(in.Count(KeyCount - 1));
          break;
        default:
          return false;
      }
      if (events) {
        if (events->size() >= MaxEvents) return false;
        events->push_back(event);
      }
    }
  }
  return in.Ok();
}

void WriteHeader(Writer& out, const VtReplayHeader& header, size_t streamBytes) {
  for (char c : Magic) out.Byte(static_cast<uint8_t>(c));
  out.U16(static_cast<uint16_t>(header.formatVersion));
  const size_t versionLength = std::min(header.gameVersion.size(), MaxGameVersionLength);
  out.Byte(static_cast<uint8_t>(versionLength));
  for (size_t i = 0; i < versionLength; ++i) out.Byte(static_cast<uint8_t>(header.gameVersion[i]));
  out.Byte(static_cast<uint8_t>(header.mode));
  out.I32(header.clock);
  out.I32(header.levelVariant);
  out.I32(header.deviceWidth);
  out.I32(header.deviceHeight);
  out.F32(header.virtualWidth);
  out.F32(header.virtualHeight);
  out.Byte(static_cast<uint8_t>(header.startInts.size()));
  for (int32_t value : header.startInts) out.I32(value);
  out.Byte(static_cast<uint8_t>(header.startFloats.size()));
  for (float value : header.startFloats) out.F32(value);
  out.I32(header.finalScore);
  out.I32(header.finalLevel);
  out.U32(header.updates);
  out.U32(static_cast<uint32_t>(streamBytes));
}

VtReplayDecoded Refuse(std::string reason) { return VtReplayDecoded{std::nullopt, std::move(reason)}; }

}  // namespace

uint32_t vt_replay_Crc32(const uint8_t* bytes, size_t count) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string vt_replay_Encode(const VtReplay& replay) {
  std::vector<uint8_t> bytes;
  bytes.reserve(SmallestFile + MaxGameVersionLength + sizeof(replay.header.startInts) +
                sizeof(replay.header.startFloats) + replay.stream.size());
  Writer out(bytes);
  WriteHeader(out, replay.header, replay.stream.size());
  bytes.insert(bytes.end(), replay.stream.begin(), replay.stream.end());
  out.U32(vt_replay_Crc32(bytes.data(), bytes.size()));
  return std::string(bytes.begin(), bytes.end());
}

VtReplayDecoded vt_replay_Decode(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  if (size == 0) return Refuse("the file is empty");
  if (size < sizeof(Magic) || std::memcmp(bytes, Magic, sizeof(Magic)) != 0) return Refuse("not a Brakkel replay");
  if (size > MaxFileBytes) return Refuse("the file is larger than a replay can be");
  Reader in(bytes, size);
  for (size_t i = 0; i < sizeof(Magic); ++i) in.Byte();
  const int version = in.U16();
  if (!in.Ok()) return Refuse("the replay is cut short");
  if (version != FormatVersion) {
    return Refuse("replay format version " + std::to_string(version) + " is not supported (this game reads version " +
                  std::to_string(FormatVersion) + ")");
  }
  if (size < SmallestFile) return Refuse("the replay is cut short");
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(bytes[size - 4 + i]) << (8 * i);
  if (vt_replay_Crc32(bytes, size - ChecksumBytes) != stored) {
    return Refuse("the replay is damaged (checksum mismatch)");
  }

  VtReplay replay;
  VtReplayHeader& h = replay.header;
  h.formatVersion = version;
  const uint8_t versionLength = in.Byte();
  if (versionLength > MaxGameVersionLength) return Refuse("the replay's game version is too long");
  for (int i = 0; i < versionLength; ++i) h.gameVersion.push_back(static_cast<char>(in.Byte()));
  h.mode = in.Byte();
  h.clock = in.I32();
  h.levelVariant = in.I32();
  h.deviceWidth = in.I32();
  h.deviceHeight = in.I32();
  h.virtualWidth = in.F32();
  h.virtualHeight = in.F32();
  if (in.Byte() != h.startInts.size()) return Refuse("the replay's start state has the wrong size");
  for (int32_t& value : h.startInts) value = in.I32();
  if (in.Byte() != h.startFloats.size()) return Refuse("the replay's start state has the wrong size");
  for (float& value : h.startFloats) value = in.F32();
  h.finalScore = in.I32();
  h.finalLevel = in.I32();
  h.updates = in.U32();
  const uint32_t streamBytes = in.U32();
  if (!in.Ok()) return Refuse("the replay is cut short");
  if (h.mode < 1 || h.mode > 3) return Refuse("the replay's game mode " + std::to_string(h.mode) + " does not exist");
  if (h.deviceWidth <= 0 || h.deviceHeight <= 0 || h.deviceWidth > 1 << 16 || h.deviceHeight > 1 << 16) {
    return Refuse("the replay's window size is impossible");
  }
  if (h.updates > MaxUpdates) return Refuse("the replay is longer than a replay can be");
  if (in.Left() < ChecksumBytes || streamBytes != in.Left() - ChecksumBytes) {
    return Refuse("the replay's input has the wrong length");
  }

  // Walk the whole stream once, so that a replay that plays is whole.
  Reader stream(in.Here(), streamBytes);
  VtReplayInput input;
  uint32_t update = 0;
  while (stream.Left() > 0) {
    const uint32_t skip = stream.Var();
    if (!stream.Ok() || skip >= h.updates - update) return Refuse("the replay's input runs past its last update");
    update += skip;
    if (!ReadEntry(stream, input, update, &replay.events)) return Refuse("the replay's input is damaged");
    ++update;
  }
  replay.stream.assign(in.Here(), in.Here() + streamBytes);
  return VtReplayDecoded{std::move(replay), std::string()};
}

// ---- Capturing the device ----

namespace {

// Calls copy(device's value, input's value) for every position the input
// keeps: the mouse, the touches, the stick axes and the accelerometer.
template <class Device, class Input, class Copy>
void ForEachPosition(Device& device, Input& input, Copy copy) {
  copy(device.mouseX, input.mouseX);
  copy(device.mouseY, input.mouseY);
  for (int i = 0; i < TouchCount; ++i) {
    copy(device.touchX[i], input.touchX[i]);
    copy(device.touchY[i], input.touchY[i]);
  }
  for (int unit = 0; unit < c_InputDevice::JoystickCount; ++unit) {
    auto& joy = *device.joyStates[unit];
    auto* axes = input.axes.data() + unit * AxesPerJoystick;
    for (int stick = 0; stick < 2; ++stick) {
      copy(joy.joyX[stick], axes[stick]);
      copy(joy.joyY[stick], axes[2 + stick]);
      copy(joy.joyZ[stick], axes[4 + stick]);
    }
  }
  copy(device.accelX, input.accelX);
  copy(device.accelY, input.accelY);
  copy(device.accelZ, input.accelZ);
}

}  // namespace

void vt_replay_Capture(const c_InputDevice& device, VtReplayInput& input) {
  // Eight held flags (bytes of 0 or 1) at a time become eight bits.
  const bool* held = device.keyDown.Data();
  for (size_t word = 0; word < input.keysDown.size(); ++word) {
    uint64_t bits = 0;
    for (int group = 0; group < 8; ++group) {
      uint64_t eight;
      std::memcpy(&eight, held + word * 64 + group * 8, sizeof eight);
      bits |= ((eight * 0x0102040810204080u) >> 56) << (group * 8);
    }
    input.keysDown[word] = bits;
  }
  input.hitCount = std::min(device.keyHitPut, HitCount);
  for (int i = 0; i < input.hitCount; ++i) input.hits[i] = static_cast<uint16_t>(device.keyHitQueue[i]);
  input.charCount = std::clamp(device.charPut - device.charGet, 0, CharCount);
  for (int i = 0; i < input.charCount; ++i) input.chars[i] = device.charQueue[device.charGet + i];
  ForEachPosition(device, input, [](const float& held, float& kept) { kept = held; });
}

void vt_replay_Restore(const VtReplayInput& input, c_InputDevice& device) {
  for (int code = 0; code < KeyCount; ++code) {
    if (!IsOneOf(ViewerKeys, code)) device.keyDown[code] = input.Held(code);
  }
  // The device's hits of its viewer keys stay; every other hit is replaced.
  int kept = 0;
  for (int i = 0; i < device.keyHitPut; ++i) {
    const int code = device.keyHitQueue[i];
    if (IsOneOf(ViewerKeys, code)) {
      device.keyHitQueue[kept++] = code;
    } else {
      device.keyHit[code] = 0;
    }
  }
  device.keyHitPut = kept;
  for (int i = 0; i < input.hitCount; ++i) {
    if (!IsOneOf(QuitKeys, input.hits[i])) device.p_PutKeyHit(input.hits[i]);
  }
  device.charGet = 0;
  device.charPut = input.charCount;
  for (int i = 0; i < input.charCount; ++i) device.charQueue[i] = input.chars[i];
  ForEachPosition(device, input, [](float& held, const float& kept) { held = kept; });
  for (int unit = 0; unit < c_InputDevice::JoystickCount; ++unit) {
    for (int b = 0; b < c_JoyState::ButtonCount; ++b) {
      device.joyStates[unit]->buttons[b] =
          input.Held(c_InputDevice::JoystickFirstCode + unit * c_JoyState::ButtonCount + b);
    }
  }
}

// ---- Recorder ----

c_ReplayRecorder::c_ReplayRecorder(size_t reserveBytes) {
  stream.reserve(reserveBytes);
  pending.reserve(16);
}

void c_ReplayRecorder::Begin(const VtReplayHeader& start) {
  header = start;
  header.formatVersion = FormatVersion;
  header.updates = 0;
  stream.clear();
  pending.clear();
  previous = VtReplayInput{};
  unchanged = 0;
  recording = true;
}

void c_ReplayRecorder::Event(VtReplayEventKind kind, int32_t a, int32_t b) {
  if (recording && !Full()) pending.push_back(VtReplayEvent{header.updates, kind, a, b});
}

void c_ReplayRecorder::Update(const c_InputDevice& device) {
  if (!recording || Full()) return;
  vt_replay_Capture(device, current);
  FlushEntry(current);
  ++header.updates;
}

void c_ReplayRecorder::FlushEntry(const VtReplayInput& input) {
  uint8_t mask = ChangesFrom(previous, input);
  if (!pending.empty()) mask |= HasEvents;
  if (mask == 0) {
    ++unchanged;
    return;
  }
  Writer out(stream);
  out.Var(unchanged);
  WriteEntry(out, previous, input, mask, pending);
  unchanged = 0;
  pending.clear();
  previous = input;
  previous.hitCount = previous.charCount = 0;
}

std::string c_ReplayRecorder::Finish(int score, int level) {
  recording = false;
  header.finalScore = score;
  header.finalLevel = level;
  VtReplay replay;
  replay.header = header;
  replay.stream = stream;
  return vt_replay_Encode(replay);
}

// ---- Player ----

c_ReplayPlayer::c_ReplayPlayer(const VtReplay& replay) : replay(replay) { ReadRun(0); }

void c_ReplayPlayer::ReadRun(uint32_t first) {
  const auto& stream = replay.stream;
  nextEntry = UINT32_MAX;
  if (streamAt >= stream.size()) return;
  Reader in(stream.data() + streamAt, stream.size() - streamAt);
  const uint32_t skip = in.Var();
  if (in.Ok()) nextEntry = first + skip;
  streamAt = stream.size() - in.Left();
}

std::span<const VtReplayEvent> c_ReplayPlayer::EventsBefore(uint32_t update) const {
  const auto& events = replay.events;
  auto first = std::lower_bound(events.begin(), events.end(), update,
                                [](const VtReplayEvent& e, uint32_t u) { return e.update < u; });
  auto last = std::upper_bound(first, events.end(), update,
                               [](uint32_t u, const VtReplayEvent& e) { return u < e.update; });
  return std::span<const VtReplayEvent>(first, last);
}

void c_ReplayPlayer::Apply(c_InputDevice& device) {
  if (Done()) {
    vt_replay_Restore(VtReplayInput{}, device);
    return;
  }
  if (next == nextEntry) {
    const auto& stream = replay.stream;
    Reader in(stream.data() + streamAt, stream.size() - streamAt);
    ReadEntry(in, input, next, nullptr);
    streamAt = stream.size() - in.Left();
    ReadRun(next + 1);
  } else {
    // An unchanged update: held state stays, hits and characters do not.
    input.hitCount = input.charCount = 0;
  }
  vt_replay_Restore(input, device);
  ++next;
}
