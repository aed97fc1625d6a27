// Replays: the start of a game and the input of each of its updates, as a
// compact byte format, with a recorder that writes it, a reader that checks
// it and a player that hands each update's input back to the input device.
// Nothing here touches a file or a window. The byte layout is described in
// docs/replay-format.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/actions.h"
#include "input/input_device.h"

namespace vt_replay {

// "BRKR" at the start of every file.
inline constexpr char Magic[4] = {'B', 'R', 'K', 'R'};
// The one format version this program writes and reads.
inline constexpr int FormatVersion = 1;
// The reader's bounds: a longer file is refused unread, a longer game is
// refused, and so are more events (a real game has a handful).
inline constexpr size_t MaxFileBytes = size_t{4} << 20;
inline constexpr uint32_t MaxUpdates = 60u * 60u * 60u * 3u;  // three hours at 60 updates a second
inline constexpr uint32_t MaxEvents = 65536;
inline constexpr size_t MaxGameVersionLength = 32;
// The largest window side a replay may hold, at its start and in a resize:
// room for the widest displays made today (8K, 7680 pixels) and still a size
// the window system and OpenGL can make. Each side is at least 1 at the
// start; a resize may be empty (a window without area, which the game draws
// nothing in).
inline constexpr int MaxWindowSide = 8192;
// The steps of a box's opening animation, as the game counts them: the
// most a start state's animation step can be.
inline constexpr int BoxAnimationSteps = 30;
// What the recorder reserves for its stream at start-up: a five-minute game
// fits several times over, so a game rarely makes it grow.
inline constexpr size_t InitialStreamBytes = 64 * 1024;

inline constexpr int KeyCount = c_InputDevice::KeyCodeCount;
inline constexpr int HitCount = c_InputDevice::HitQueueLength;
inline constexpr int CharCount = c_InputDevice::CharQueueLength;
inline constexpr int TouchCount = c_InputDevice::TouchCount;
// Per joystick: x, y and z of stick 0 and stick 1.
inline constexpr int AxesPerJoystick = 6;
inline constexpr int AxisCount = c_InputDevice::JoystickCount * AxesPerJoystick;

// The window's own keys, which act on the program rather than on play: the
// player leaves the device's held state and hits of these as they are and
// never plays back a recorded held state of them. (A viewer's keys never
// reach the device: the host's replay viewer takes them.)
inline constexpr int ViewerKeys[] = {vt_keys::F4, vt_keys::F11, vt_keys::Close};
// Of those, the keys whose recorded hits are never played back: a recorded
// game never quits, neither in the window nor in the checker. A recorded
// F11 is played back.
inline constexpr int QuitKeys[] = {vt_keys::F4, vt_keys::Close};

// The game's settings kept in the start state (all of them).
inline constexpr int StartSettingCount = 25;

}  // namespace vt_replay

// The game state a game starts from besides its mode and tower: what the
// menu leaves behind that play updates read (latches, the pointer, the
// steering state, the control switches and settings) and the random
// generator. The values are kept in two arrays, each index named here; the
// game maps each name to its own field (VtStartState and a few globals).
enum class VtReplayStartInt : int {
  KeyLatch,
  TouchLatch,
  OldMouseDown,
  MouseX,
  MouseY,
  PointerDown,
  DragX,
  DragY,
  PadX,
  PadY,
  PinchActive,
  PinchLast,
  HudHidden,
  FullScreen,
  LastChar,
  OptionsOpen,
  OptionsAnimation,
  OptionCursor,
  OptionKeyLatch,
  OptionTouchLatch,
  CreditsOpen,
  CreditsAnimation,
  BadgesOpen,
  PauseOpen,
  PauseY,
  PauseCursor,
  ShownScore,
  DebugMode,
  ICadeControls,
  OnScreenControls,
  AccelerometerControls,
  RandomSeed,
  VirtualKeys,                                           // vt_actions::VirtualKeyCount values from here
  Settings = VirtualKeys + vt_actions::VirtualKeyCount,  // StartSettingCount values from here
  Count = Settings + vt_replay::StartSettingCount
};

enum class VtReplayStartFloat : int {
  PanelWidth,
  Steer,
  SteerY,
  RampX,
  RampY,
  PadScale,
  AccelZeroX,
  AccelZeroY,
  TiltX,
  TiltY,
  TiltSmoothX,
  TiltSmoothY,
  GemPhase,
  ScaleX,
  ScaleY,
  Count
};

namespace vt_replay {
inline constexpr int StartIntCount = static_cast<int>(VtReplayStartInt::Count);
inline constexpr int StartFloatCount = static_cast<int>(VtReplayStartFloat::Count);
}  // namespace vt_replay

struct VtReplayHeader {
  int formatVersion = vt_replay::FormatVersion;
  std::string gameVersion;   // the program that recorded it, e.g. "1.0.0"
  int mode = 0;              // game mode, 1 to 3
  int clock = 0;             // the clock reading (ms) the game took its level variant from
  int levelVariant = 0;      // what that reading made of it
  int deviceWidth = 0;       // the window's size in pixels when the game started
  int deviceHeight = 0;
  float virtualWidth = 0;    // the virtual screen the game fitted to it
  float virtualHeight = 0;
  std::array<int32_t, vt_replay::StartIntCount> startInts{};
  std::array<float, vt_replay::StartFloatCount> startFloats{};
  int finalScore = 0;
  int finalLevel = 0;
  uint32_t updates = 0;      // updates recorded, the first the one that set up the game

  // The start value at a named index, or `offset` values after it (the
  // virtual keys and the settings).
  int32_t& StartInt(VtReplayStartInt index, int offset = 0) { return startInts[static_cast<int>(index) + offset]; }
  int32_t StartInt(VtReplayStartInt index, int offset = 0) const { return startInts[static_cast<int>(index) + offset]; }
  float& StartFloat(VtReplayStartFloat index) { return startFloats[static_cast<int>(index)]; }
  float StartFloat(VtReplayStartFloat index) const { return startFloats[static_cast<int>(index)]; }

  bool operator==(const VtReplayHeader&) const = default;
};

// What the input device holds for one update, as the update reads it.
struct VtReplayInput {
  std::array<uint64_t, vt_replay::KeyCount / 64> keysDown{};  // bit c: key code c held
  int hitCount = 0;
  std::array<uint16_t, vt_replay::HitCount> hits{};  // key codes hit, in order
  int charCount = 0;
  std::array<int32_t, vt_replay::CharCount> chars{};  // typed characters, in order
  float mouseX = 0, mouseY = 0;
  std::array<float, vt_replay::TouchCount> touchX{}, touchY{};
  std::array<float, vt_replay::AxisCount> axes{};
  float accelX = 0, accelY = 0, accelZ = 0;

  bool Held(int code) const { return (keysDown[code / 64] >> (code % 64)) & 1u; }
  bool operator==(const VtReplayInput&) const = default;
};

enum class VtReplayEventKind : uint8_t {
  Suspend = 1,     // the game lost focus or was minimised
  Resume = 2,      // and came back
  Resize = 3,      // the render before the update saw a new window size (a, b)
  FullScreen = 4,  // the game switched to full screen (a = 1) or back (a = 0)
  // Key a, held when the previous update switched full screen, was let go
  // by the new window for the rest of that update.
  ReleaseKey = 5,
};

// An event acts before the input of update `update` is applied.
struct VtReplayEvent {
  uint32_t update = 0;
  VtReplayEventKind kind = VtReplayEventKind::Suspend;
  int32_t a = 0, b = 0;

  bool operator==(const VtReplayEvent&) const = default;
};

// A whole checked replay: its header, its events and its input stream.
struct VtReplay {
  VtReplayHeader header;
  std::vector<VtReplayEvent> events;
  std::vector<uint8_t> stream;  // the encoded input, events included
};

// A replay, or the one-line reason why the bytes are none.
struct VtReplayDecoded {
  std::optional<VtReplay> replay;
  std::string reason;
};

// The CRC-32 (IEEE 802.3, as zlib computes it) of the bytes.
uint32_t vt_replay_Crc32(const uint8_t* bytes, size_t count);

// Checks and decodes a whole file. Bounded in time and memory by the byte
// count and the limits above for any input.
VtReplayDecoded vt_replay_Decode(std::string_view bytes);

// The whole file of a replay whose stream is already encoded.
std::string vt_replay_Encode(const VtReplay& replay);

// Records one game. Memory is reserved once at construction; recording an
// update allocates nothing unless the stream outgrows its reserve.
class c_ReplayRecorder {
 public:
  explicit c_ReplayRecorder(size_t reserveBytes = vt_replay::InitialStreamBytes);

  // Starts a game; everything recorded before is dropped.
  void Begin(const VtReplayHeader& header);
  // The header being recorded, for the fields known only after Begin.
  VtReplayHeader& Header() { return header; }
  // An event that acts before the next update recorded.
  void Event(VtReplayEventKind kind, int32_t a = 0, int32_t b = 0);
  // The input of the next update, read from the device as the update is
  // about to read it. Ignored once MaxUpdates are recorded (see Full).
  void Update(const c_InputDevice& device);
  // The input of the last update recorded.
  const VtReplayInput& LastInput() const { return current; }
  // Ends the game and returns the whole file.
  std::string Finish(int score, int level);

  // Drops the game being recorded.
  void Cancel() { recording = false; }

  bool Recording() const { return recording; }
  bool Full() const { return header.updates >= vt_replay::MaxUpdates; }
  uint32_t Updates() const { return header.updates; }

 private:
  void FlushEntry(const VtReplayInput& input);

  VtReplayHeader header;
  std::vector<uint8_t> stream;
  std::vector<VtReplayEvent> pending;
  VtReplayInput previous;
  VtReplayInput current;
  uint32_t unchanged = 0;  // updates since the last entry that changed nothing
  bool recording = false;
};

// Plays a replay's input back update by update.
class c_ReplayPlayer {
 public:
  // The replay must outlive the player.
  explicit c_ReplayPlayer(const VtReplay& replay);

  // The events that act before update `update`, in recorded order.
  std::span<const VtReplayEvent> EventsBefore(uint32_t update) const;

  // Puts the next update's recorded input into the device in place of
  // what it holds (its viewer keys excepted) and moves on to the next update.
  // After the last update it leaves the device with nothing held.
  void Apply(c_InputDevice& device);

  // The input of the update applied last.
  const VtReplayInput& Current() const { return input; }
  // Updates applied so far; the next update's number.
  uint32_t Next() const { return next; }
  bool Done() const { return next >= replay.header.updates; }
  const VtReplayHeader& Header() const { return replay.header; }

 private:
  // Reads the run length in front of the next entry, which then belongs to
  // update first + run.
  void ReadRun(uint32_t first);

  const VtReplay& replay;
  size_t streamAt = 0;
  uint32_t nextEntry = 0;  // update number of the next stream entry
  uint32_t next = 0;
  VtReplayInput input;
};

// The input a device holds now.
void vt_replay_Capture(const c_InputDevice& device, VtReplayInput& input);
// Puts the input into the device, keeping the device's viewer keys.
void vt_replay_Restore(const VtReplayInput& input, c_InputDevice& device);
