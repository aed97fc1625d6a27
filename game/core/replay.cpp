// The replay format (see replay.h and docs/replay-format.md).

#include "game/core/game_modes.h"
#include "game/core/replay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include <zlib.h>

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
constexpr size_t SmallestFile = sizeof(Magic) + 2 + 1 + 1 + 6 * 4 + 1 + vt_replay::StartIntCount * 4 + 1 +
                                vt_replay::StartFloatCount * 4 + 4 * 4 + ChecksumBytes;
static_assert(SmallestFile == 422);

// A float's bits and back, as the file stores them.
uint32_t FloatBits(float value) {
  static_assert(sizeof(float) == sizeof(uint32_t));
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
float BitsFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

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
  void F32(float value) { U32(FloatBits(value)); }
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
  float F32() { return BitsFloat(U32()); }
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
bool SameBits(float a, float b) { return FloatBits(a) == FloatBits(b); }

// ---- An entry's parts, in the order they are stored: each writer beside its
// reader. Readers that can meet a value no writer makes return false. ----

// The held keys that flipped: their count, then each code as its distance
// from the one before.
void WriteKeys(Writer& out, const VtReplayInput& previous, const VtReplayInput& now) {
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

bool ReadKeys(Reader& in, VtReplayInput& input) {
  const uint32_t count = in.Count(KeyCount);
  int code = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t step = in.Count(KeyCount);
    if ((i > 0 && step == 0) || code + static_cast<int>(step) >= KeyCount) return false;
    code += static_cast<int>(step);
    FlipKey(input, code);
  }
  return true;
}

void WriteHits(Writer& out, const VtReplayInput& now) {
  out.Var(static_cast<uint32_t>(now.hitCount));
  for (int i = 0; i < now.hitCount; ++i) out.Var(now.hits[i]);
}

void ReadHits(Reader& in, VtReplayInput& input) {
  input.hitCount = static_cast<int>(in.Count(HitCount));
  for (int i = 0; i < input.hitCount; ++i) input.hits[i] = static_cast<uint16_t>(in.Count(KeyCount - 1));
}

void WriteChars(Writer& out, const VtReplayInput& now) {
  out.Var(static_cast<uint32_t>(now.charCount));
  for (int i = 0; i < now.charCount; ++i) out.Var(static_cast<uint32_t>(now.chars[i]));
}

void ReadChars(Reader& in, VtReplayInput& input) {
  input.charCount = static_cast<int>(in.Count(CharCount));
  for (int i = 0; i < input.charCount; ++i) input.chars[i] = static_cast<int32_t>(in.Var());
}

void WriteMouse(Writer& out, const VtReplayInput& now) {
  out.F32(now.mouseX);
  out.F32(now.mouseY);
}

void ReadMouse(Reader& in, VtReplayInput& input) {
  input.mouseX = in.F32();
  input.mouseY = in.F32();
}

// The positions (touches, axes) that moved among count: how many, then each
// one's index and what writeOne stores of it.
template <class Moved, class WriteOne>
void WriteMoved(Writer& out, int count, Moved moved, WriteOne writeOne) {
  int changed = 0;
  for (int i = 0; i < count; ++i) changed += moved(i);
  out.Var(static_cast<uint32_t>(changed));
  for (int i = 0; i < count; ++i) {
    if (!moved(i)) continue;
    out.Byte(static_cast<uint8_t>(i));
    writeOne(i);
  }
}

template <class ReadOne>
bool ReadMoved(Reader& in, int count, ReadOne readOne) {
  const uint32_t moved = in.Count(static_cast<uint32_t>(count));
  for (uint32_t i = 0; i < moved; ++i) {
    const uint8_t index = in.Byte();
    if (index >= count) return false;
    readOne(index);
  }
  return true;
}

void WriteTouches(Writer& out, const VtReplayInput& previous, const VtReplayInput& now) {
  auto moved = [&](int i) {
    return !SameBits(now.touchX[i], previous.touchX[i]) || !SameBits(now.touchY[i], previous.touchY[i]);
  };
  WriteMoved(out, TouchCount, moved, [&](int i) {
    out.F32(now.touchX[i]);
    out.F32(now.touchY[i]);
  });
}

bool ReadTouches(Reader& in, VtReplayInput& input) {
  return ReadMoved(in, TouchCount, [&](int i) {
    input.touchX[i] = in.F32();
    input.touchY[i] = in.F32();
  });
}

void WriteAxes(Writer& out, const VtReplayInput& previous, const VtReplayInput& now) {
  auto moved = [&](int i) { return !SameBits(now.axes[i], previous.axes[i]); };
  WriteMoved(out, AxisCount, moved, [&](int i) { out.F32(now.axes[i]); });
}

bool ReadAxes(Reader& in, VtReplayInput& input) {
  return ReadMoved(in, AxisCount, [&](int i) { input.axes[i] = in.F32(); });
}

void WriteAccel(Writer& out, const VtReplayInput& now) {
  out.F32(now.accelX);
  out.F32(now.accelY);
  out.F32(now.accelZ);
}

void ReadAccel(Reader& in, VtReplayInput& input) {
  input.accelX = in.F32();
  input.accelY = in.F32();
  input.accelZ = in.F32();
}

// One event: its kind, then what that kind carries.
void WriteEvent(Writer& out, const VtReplayEvent& event) {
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

bool ReadEvent(Reader& in, VtReplayEvent& event) {
  event.kind = static_cast<VtReplayEventKind>(in.Byte());
  switch (event.kind) {
    case VtReplayEventKind::Suspend:
    case VtReplayEventKind::Resume:
      return true;
    case VtReplayEventKind::Resize:
      event.a = static_cast<int32_t>(in.Count(INT32_MAX));
      event.b = static_cast<int32_t>(in.Count(INT32_MAX));
      return true;
    case VtReplayEventKind::FullScreen:
      event.a = in.Byte();
      return event.a <= 1;
    case VtReplayEventKind::ReleaseKey:
      event.a = static_cast<int32_t>(in.Count(KeyCount - 1));
      return true;
    default:
      return false;
  }
}

// The events that act before the update: their count (never zero), then each.
void WriteEvents(Writer& out, const std::vector<VtReplayEvent>& events) {
  out.Var(static_cast<uint32_t>(events.size()));
  for (const VtReplayEvent& event : events) WriteEvent(out, event);
}

// Keeps the events in events when given, at most MaxEvents in all.
bool ReadEvents(Reader& in, uint32_t update, std::vector<VtReplayEvent>* events) {
  const uint32_t count = in.Count(MaxEvents);
  if (count == 0) return false;
  for (uint32_t i = 0; i < count && in.Ok(); ++i) {
    VtReplayEvent event;
    event.update = update;
    if (!ReadEvent(in, event)) return false;
    if (events) {
      if (events->size() >= MaxEvents) return false;
      events->push_back(event);
    }
  }
  return true;
}

// ---- An entry: its mask, then the parts the mask names ----

void WriteEntry(Writer& out, const VtReplayInput& previous, const VtReplayInput& now, uint8_t mask,
                const std::vector<VtReplayEvent>& events) {
  out.Byte(mask);
  if (mask & ChangedKeys) WriteKeys(out, previous, now);
  if (mask & HasHits) WriteHits(out, now);
  if (mask & HasChars) WriteChars(out, now);
  if (mask & ChangedMouse) WriteMouse(out, now);
  if (mask & ChangedTouches) WriteTouches(out, previous, now);
  if (mask & ChangedAxes) WriteAxes(out, previous, now);
  if (mask & ChangedAccel) WriteAccel(out, now);
  if (mask & HasEvents) WriteEvents(out, events);
}

// Reads one entry's mask and payload into input (which holds the previous
// update's input), and its events into events when given. The hits and
// characters of the previous update are cleared first.
bool ReadEntry(Reader& in, VtReplayInput& input, uint32_t update, std::vector<VtReplayEvent>* events) {
  input.hitCount = 0;
  input.charCount = 0;
  const uint8_t mask = in.Byte();
  if (mask == 0) return false;  // an entry that changes nothing is written as a run
  if ((mask & ChangedKeys) && !ReadKeys(in, input)) return false;
  if (mask & HasHits) ReadHits(in, input);
  if (mask & HasChars) ReadChars(in, input);
  if (mask & ChangedMouse) ReadMouse(in, input);
  if ((mask & ChangedTouches) && !ReadTouches(in, input)) return false;
  if ((mask & ChangedAxes) && !ReadAxes(in, input)) return false;
  if (mask & ChangedAccel) ReadAccel(in, input);
  if ((mask & HasEvents) && !ReadEvents(in, update, events)) return false;
  return in.Ok();
}

// ---- Decoding: each step gives the reason it refuses the file, or nothing ----

using Refusal = std::optional<std::string>;

// The magic, the format version, the size and the checksum: whether the
// bytes are a whole file of the version this game reads. Leaves in past the
// version.
Refusal CheckEnvelope(std::string_view text, Reader& in, VtReplayHeader& h) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t size = text.size();
  if (size == 0) return "the file is empty";
  if (size < sizeof(Magic) || std::memcmp(bytes, Magic, sizeof(Magic)) != 0) return "not a Brakkel replay";
  if (size > MaxFileBytes) return "the file is larger than a replay can be";
  for (size_t i = 0; i < sizeof(Magic); ++i) in.Byte();
  const int version = in.U16();
  if (!in.Ok()) return "the replay is cut short";
  if (version != FormatVersion) {
    return "replay format version " + std::to_string(version) + " is not supported (this game reads version " +
           std::to_string(FormatVersion) + ")";
  }
  if (size < SmallestFile) return "the replay is cut short";
  const uint32_t stored = Reader(bytes + size - ChecksumBytes, ChecksumBytes).U32();
  if (vt_replay_Crc32(bytes, size - ChecksumBytes) != stored) return "the replay is damaged (checksum mismatch)";
  h.formatVersion = version;
  return std::nullopt;
}

// The magic, the format version, the header's fields, the stream's length.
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

// The header's fields after the format version, as WriteHeader stores them,
// and the stream's length.
Refusal ReadHeader(Reader& in, VtReplayHeader& h, uint32_t& streamBytes) {
  const uint8_t versionLength = in.Byte();
  if (versionLength > MaxGameVersionLength) return "the replay's game version is too long";
  for (int i = 0; i < versionLength; ++i) h.gameVersion.push_back(static_cast<char>(in.Byte()));
  h.mode = in.Byte();
  h.clock = in.I32();
  h.levelVariant = in.I32();
  h.deviceWidth = in.I32();
  h.deviceHeight = in.I32();
  h.virtualWidth = in.F32();
  h.virtualHeight = in.F32();
  if (in.Byte() != h.startInts.size()) return "the replay's start state has the wrong size";
  for (int32_t& value : h.startInts) value = in.I32();
  if (in.Byte() != h.startFloats.size()) return "the replay's start state has the wrong size";
  for (float& value : h.startFloats) value = in.F32();
  h.finalScore = in.I32();
  h.finalLevel = in.I32();
  h.updates = in.U32();
  streamBytes = in.U32();
  if (!in.Ok()) return "the replay is cut short";
  return std::nullopt;
}

std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The start integers whose every value play can make lies in a small range,
// each with that range; the others (positions, the score shown, the random
// generator, the virtual keys and the settings) take any value the game
// handles.
struct StartRange {
  VtReplayStartInt index;
  int32_t least, most;
};
constexpr StartRange StartRanges[] = {
    {VtReplayStartInt::KeyLatch, 0, 2},          {VtReplayStartInt::TouchLatch, 0, 2},
    {VtReplayStartInt::OldMouseDown, 0, 1},      {VtReplayStartInt::PointerDown, 0, 1},
    {VtReplayStartInt::PinchActive, 0, 1},       {VtReplayStartInt::HudHidden, 0, 1},
    {VtReplayStartInt::FullScreen, 0, 1},        {VtReplayStartInt::OptionsOpen, 0, 1},
    {VtReplayStartInt::OptionsAnimation, 0, BoxAnimationSteps},
    {VtReplayStartInt::OptionKeyLatch, 0, 1},    {VtReplayStartInt::OptionTouchLatch, 0, 1},
    {VtReplayStartInt::CreditsOpen, 0, 1},       {VtReplayStartInt::CreditsAnimation, 0, BoxAnimationSteps},
    {VtReplayStartInt::BadgesOpen, 0, 1},        {VtReplayStartInt::PauseOpen, -1, 1},
    {VtReplayStartInt::DebugMode, 0, 1},         {VtReplayStartInt::ICadeControls, 0, 1},
    {VtReplayStartInt::OnScreenControls, 0, 1},  {VtReplayStartInt::AccelerometerControls, 0, 1},
};

// Whether the start state is one play can leave: the ranged integers in
// their ranges, every float a finite number, the virtual screen no larger
// than a window.
Refusal CheckStart(const VtReplayHeader& h) {
  for (const StartRange& range : StartRanges) {
    const int32_t value = h.StartInt(range.index);
    if (value < range.least || value > range.most) {
      return "the replay's start state is impossible (value " + std::to_string(value) + " at index " +
             std::to_string(static_cast<int>(range.index)) + ")";
    }
  }
  for (size_t i = 0; i < h.startFloats.size(); ++i) {
    if (!std::isfinite(h.startFloats[i])) {
      return "the replay's start state is impossible (no number at float index " + std::to_string(i) + ")";
    }
  }
  const auto side = [](float v) { return v > 0 && v <= static_cast<float>(MaxWindowSide); };
  if (!side(h.virtualWidth) || !side(h.virtualHeight)) return "the replay's virtual screen size is impossible";
  return std::nullopt;
}

// Whether the header describes a game this program can play, and the stream
// fills the file up to the checksum.
Refusal CheckHeader(const Reader& in, const VtReplayHeader& h, uint32_t streamBytes) {
  if (!vt_modes_Exists(h.mode)) return "the replay's game mode " + std::to_string(h.mode) + " does not exist";
  if (h.deviceWidth <= 0 || h.deviceHeight <= 0 || h.deviceWidth > MaxWindowSide || h.deviceHeight > MaxWindowSide) {
    return "the replay's window size " + SizeText(h.deviceWidth, h.deviceHeight) + " is impossible (at most " +
           SizeText(MaxWindowSide, MaxWindowSide) + ")";
  }
  if (Refusal refused = CheckStart(h)) return refused;
  if (h.updates > MaxUpdates) return "the replay is longer than a replay can be";
  if (in.Left() < ChecksumBytes || streamBytes != in.Left() - ChecksumBytes) {
    return "the replay's input has the wrong length";
  }
  return std::nullopt;
}

// Reads the whole stream once, so that a replay that plays is whole, and
// keeps its events.
Refusal WalkStream(VtReplay& replay) {
  Reader stream(replay.stream.data(), replay.stream.size());
  VtReplayInput input;
  uint32_t update = 0;
  while (stream.Left() > 0) {
    const uint32_t skip = stream.Var();
    if (!stream.Ok() || skip >= replay.header.updates - update) return "the replay's input runs past its last update";
    update += skip;
    if (!ReadEntry(stream, input, update, &replay.events)) return "the replay's input is damaged";
    ++update;
  }
  return std::nullopt;
}

// Whether every resize asks for a window this program can make: each side
// from 0 (a window without area) to the largest side.
Refusal CheckEvents(const VtReplay& replay) {
  for (const VtReplayEvent& event : replay.events) {
    if (event.kind != VtReplayEventKind::Resize) continue;
    if (event.a > MaxWindowSide || event.b > MaxWindowSide) {
      return "the replay's window size " + SizeText(event.a, event.b) + " at update " + std::to_string(event.update) +
             " is impossible (at most " + SizeText(MaxWindowSide, MaxWindowSide) + ")";
    }
  }
  return std::nullopt;
}

VtReplayDecoded Refuse(std::string reason) { return VtReplayDecoded{std::nullopt, std::move(reason)}; }

}  // namespace

uint32_t vt_replay_Crc32(const uint8_t* bytes, size_t count) {
  return static_cast<uint32_t>(crc32_z(0, bytes, count));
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
  Reader in(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  VtReplay replay;
  uint32_t streamBytes = 0;
  if (Refusal refused = CheckEnvelope(text, in, replay.header)) return Refuse(std::move(*refused));
  if (Refusal refused = ReadHeader(in, replay.header, streamBytes)) return Refuse(std::move(*refused));
  if (Refusal refused = CheckHeader(in, replay.header, streamBytes)) return Refuse(std::move(*refused));
  replay.stream.assign(in.Here(), in.Here() + streamBytes);
  if (Refusal refused = WalkStream(replay)) return Refuse(std::move(*refused));
  if (Refusal refused = CheckEvents(replay)) return Refuse(std::move(*refused));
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
  return std::span<const VtReplayEvent>(events.data() + (first - events.begin()), static_cast<size_t>(last - first));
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
