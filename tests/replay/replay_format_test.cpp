// The replay format on its own: what the recorder writes the reader gives
// back field for field and update for update, unchanged input costs next to
// nothing, and anything else is refused with a one-line reason in bounded
// time and memory.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "game/core/replay.h"
#include "host/vt_game.h"
#include "input/input_device.h"
#include "input/key_codes.h"
#include "tests/files/limited_child.h"
#include "tests/replay/replay_support.h"

namespace {

using namespace std::chrono_literals;

VtReplayHeader SampleHeader() {
  VtReplayHeader header;
  header.gameVersion = "9.8.7-test";
  header.mode = 3;
  header.clock = -123456789;
  header.levelVariant = -123456789;
  header.deviceWidth = 1280;
  header.deviceHeight = 720;
  header.virtualWidth = 853.333f;
  header.virtualHeight = 480;
  // The latches, flags, steps and positions before the random generator's
  // state alternate 0 and 1, which every one of them can hold; the rest take
  // any value.
  const int firstFree = static_cast<int>(VtReplayStartInt::RandomSeed);
  for (int i = 0; i < vt_replay::StartIntCount; ++i) header.startInts[i] = i < firstFree ? i % 2 : i * 1000003 - 7;
  for (int i = 0; i < vt_replay::StartFloatCount; ++i) header.startFloats[i] = static_cast<float>(i) * 0.37f - 2;
  return header;
}

// One update's input as the host delivers it; each step changes the
// device the way its name says, on top of the previous steps.
struct InputStep {
  const char* what;
  std::function<void(c_InputDevice&)> change;
};

const std::vector<InputStep>& InputSteps() {
  static const std::vector<InputStep> steps = {
      {"nothing", [](c_InputDevice&) {}},
      {"a key pressed", [](c_InputDevice& d) { d.p_KeyEvent(c_VtGameEvent::KeyDown, vt_keys::Left); }},
      {"held", [](c_InputDevice&) {}},
      {"held again", [](c_InputDevice&) {}},
      {"two more keys and a hit twice",
       [](c_InputDevice& d) {
         d.p_KeyEvent(c_VtGameEvent::KeyDown, 511);
         d.p_KeyEvent(c_VtGameEvent::KeyDown, 1 + 0);
         d.p_PutKeyHit(vt_keys::Enter);
         d.p_PutKeyHit(vt_keys::Enter);
       }},
      {"released", [](c_InputDevice& d) { d.p_KeyEvent(c_VtGameEvent::KeyUp, vt_keys::Left); }},
      {"typed characters",
       [](c_InputDevice& d) {
         for (int c : {65, 0x10FFFF, 65536 + 37}) d.p_KeyEvent(c_VtGameEvent::KeyChar, c);
       }},
      {"mouse moved", [](c_InputDevice& d) { d.p_MouseEvent(c_VtGameEvent::MouseMove, -1, 12.5f, -3.25f); }},
      {"touch 7 down", [](c_InputDevice& d) { d.p_TouchEvent(c_VtGameEvent::TouchDown, 7, 100, 200); }},
      {"sticks and accelerometer",
       [](c_InputDevice& d) {
         d.joyStates[2]->joyX[1] = -0.5f;
         d.joyStates[3]->joyZ[0] = 1;
         d.p_MotionEvent(c_VtGameEvent::MotionAccel, 0, 0.1f, -0.2f, 0.98f);
       }},
      {"a full hit queue",
       [](c_InputDevice& d) {
         for (int i = 0; i < c_InputDevice::HitQueueLength + 3; ++i) d.p_PutKeyHit(200 + i);
       }},
      {"all let go",
       [](c_InputDevice& d) {
         for (int code = 0; code < c_InputDevice::KeyCodeCount; ++code) d.keyDown[code] = false;
       }},
  };
  return steps;
}

TEST(ReplayFormat, HeaderFieldsAndEveryUpdatesInputRoundTrip) {
  c_InputDevice live;
  c_ReplayRecorder recorder;
  recorder.Begin(SampleHeader());
  std::vector<VtReplayInput> recorded;
  recorder.Event(VtReplayEventKind::Resize, 800, 600);
  for (const InputStep& step : InputSteps()) {
    step.change(live);
    recorded.emplace_back();
    vt_replay_Capture(live, recorded.back());
    if (recorded.size() == 3) recorder.Event(VtReplayEventKind::Suspend);
    if (recorded.size() == 3) recorder.Event(VtReplayEventKind::Resume);
    if (recorded.size() == 5) recorder.Event(VtReplayEventKind::FullScreen, 1);
    if (recorded.size() == 5) recorder.Event(VtReplayEventKind::ReleaseKey, 511);
    recorder.Update(live);
    live.p_EndUpdate();
  }
  const std::string bytes = recorder.Finish(424242, 7);

  const VtReplayDecoded decoded = vt_replay_Decode(bytes);
  ASSERT_TRUE(decoded.replay) << decoded.reason;
  VtReplayHeader expected = SampleHeader();
  expected.finalScore = 424242;
  expected.finalLevel = 7;
  expected.updates = static_cast<uint32_t>(InputSteps().size());
  EXPECT_EQ(decoded.replay->header, expected);
  const std::vector<VtReplayEvent> events = {{0, VtReplayEventKind::Resize, 800, 600},
                                             {2, VtReplayEventKind::Suspend, 0, 0},
                                             {2, VtReplayEventKind::Resume, 0, 0},
                                             {4, VtReplayEventKind::FullScreen, 1, 0},
                                             {4, VtReplayEventKind::ReleaseKey, 511, 0}};
  EXPECT_EQ(decoded.replay->events, events);

  c_ReplayPlayer player(*decoded.replay);
  c_InputDevice replayed;
  for (size_t i = 0; i < recorded.size(); ++i) {
    player.Apply(replayed);
    VtReplayInput now;
    vt_replay_Capture(replayed, now);
    EXPECT_EQ(now, recorded[i]) << "update " << i << ": " << InputSteps()[i].what;
    replayed.p_EndUpdate();
  }
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(player.EventsBefore(2).size(), 2u);
}

// The window keys stay the viewer's: F4 and close leave whatever the game
// did, F11 switches full screen as the viewer likes and as the game did.
TEST(ReplayFormat, TheViewersWindowKeysStayLiveAndOnlyRecordedSwitchesArePlayed) {
  c_InputDevice live;
  c_ReplayRecorder recorder;
  recorder.Begin(SampleHeader());
  for (int code : {vt_keys::F11, vt_keys::F4, vt_keys::Close, vt_keys::Right}) {
    live.p_KeyEvent(c_VtGameEvent::KeyDown, code);
  }
  recorder.Update(live);
  const VtReplayDecoded decoded = vt_replay_Decode(recorder.Finish(0, 1));
  ASSERT_TRUE(decoded.replay);

  c_InputDevice viewer;
  viewer.p_KeyEvent(c_VtGameEvent::KeyDown, vt_keys::F4);
  viewer.p_KeyEvent(c_VtGameEvent::KeyDown, vt_keys::Left);
  c_ReplayPlayer player(*decoded.replay);
  player.Apply(viewer);
  EXPECT_EQ(viewer.p_KeyHit(vt_keys::F4), 1);
  EXPECT_TRUE(viewer.p_KeyDown(vt_keys::F4));
  EXPECT_EQ(viewer.p_KeyHit(vt_keys::Close), 0);
  EXPECT_FALSE(viewer.p_KeyDown(vt_keys::Close));
  EXPECT_EQ(viewer.p_KeyHit(vt_keys::F11), 1) << "the recorded switch";
  EXPECT_FALSE(viewer.p_KeyDown(vt_keys::F11));
  EXPECT_TRUE(viewer.p_KeyDown(vt_keys::Right));
  EXPECT_FALSE(viewer.p_KeyDown(vt_keys::Left));
  EXPECT_EQ(viewer.p_KeyHit(vt_keys::Left), 0);
  // Past the end nothing of the game stays held.
  viewer.p_EndUpdate();
  player.Apply(viewer);
  EXPECT_FALSE(viewer.p_KeyDown(vt_keys::Right));
}

TEST(ReplayFormat, UnchangedUpdatesCostNextToNothing) {
  c_InputDevice live;
  c_ReplayRecorder recorder;
  recorder.Begin(SampleHeader());
  live.p_KeyEvent(c_VtGameEvent::KeyDown, vt_keys::Left);
  for (int i = 0; i < 18000; ++i) {
    recorder.Update(live);
    live.p_EndUpdate();
  }
  const std::string held = recorder.Finish(0, 1);
  const VtReplayDecoded decoded = vt_replay_Decode(held);
  ASSERT_TRUE(decoded.replay);
  EXPECT_LE(decoded.replay->stream.size(), 8u);
  EXPECT_EQ(decoded.replay->header.updates, 18000u);
}

TEST(ReplayFormat, OtherFormatVersionsAreRefusedNamingBoth) {
  c_ReplayRecorder recorder;
  recorder.Begin(SampleHeader());
  const std::string bytes = recorder.Finish(0, 1);
  for (int version : {0, 2, 255, 65535}) {
    std::string other = bytes;
    other[4] = static_cast<char>(version & 0xFF);
    other[5] = static_cast<char>(version >> 8);
    for (const std::string& file : {other, Reseal(other), other.substr(0, 6)}) {
      const VtReplayDecoded decoded = vt_replay_Decode(file);
      EXPECT_FALSE(decoded.replay);
      EXPECT_EQ(decoded.reason, "replay format version " + std::to_string(version) +
                                    " is not supported (this game reads version 1)");
    }
  }
}

TEST(ReplayFormat, ChecksumIsTheStandardCrc32) {
  const struct {
    std::string_view bytes;
    uint32_t crc;
  } cases[] = {
      {"", 0x00000000u},
      {"123456789", 0xCBF43926u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vt_replay_Crc32(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.crc) << c.bytes;
  }
}

// Puts a little-endian 32-bit value at offset.
std::string Put32(std::string bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
  return bytes;
}

TEST(ReplayFormat, DamagedAndHostileFilesAreRefusedInBoundedTimeAndMemory) {
  const std::string good = BotReplay(2, 600);
  ASSERT_TRUE(vt_replay_Decode(good).replay);
  const StreamPlace stream = StreamOf(good);
  ASSERT_GT(stream.length, 10u);
  // Offsets of header fields from the end of the fixed part: the update
  // count and the stream length sit just before the stream.
  const size_t updatesAt = stream.offset - 8, lengthAt = stream.offset - 4;
  const size_t modeAt = 4 + 2 + 1 + static_cast<uint8_t>(good[6]);
  const size_t widthAt = modeAt + 1 + 8;
  std::string huge(vt_replay::MaxFileBytes + 1, '\0');
  huge.replace(0, good.size(), good);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"not a replay", "PNG\x89 and some more bytes to read past the header of a replay file"},
      {"magic only", "BRKR"},
      {"cut in the header", good.substr(0, 20)},
      {"cut in the stream", good.substr(0, stream.offset + stream.length / 2)},
      {"checksum missing", good.substr(0, good.size() - 4)},
      {"one bit of the checksum", [&] { std::string b = good; b.back() ^= 1; return b; }()},
      {"one bit of the header", [&] { std::string b = good; b[modeAt + 2] ^= 4; return b; }()},
      {"a byte appended", good + "x"},
      {"larger than a replay can be", huge},
      {"a game mode that does not exist", [&] { std::string b = good; b[modeAt] = 9; return Reseal(b); }()},
      {"no window", Reseal(Put32(good, widthAt, 0))},
      {"a window too wide", Reseal(Put32(good, widthAt, 0x7FFFFFFF))},
      {"more updates than a replay can have", Reseal(Put32(good, updatesAt, 0xFFFFFFFF))},
      {"fewer updates than the stream holds", Reseal(Put32(good, updatesAt, 2))},
      {"a stream longer than the file", Reseal(Put32(good, lengthAt, 0xFFFFFFF0))},
      {"a stream shorter than the file", Reseal(Put32(good, lengthAt, static_cast<uint32_t>(stream.length - 1)))},
      {"a huge run in the stream",
       [&] {
         std::string b = good;
         b.replace(stream.offset, 5, "\xff\xff\xff\xff\x0f");
         return Reseal(b);
       }()},
      {"a huge key count in the stream",
       [&] {
         std::string b = good;
         b.replace(stream.offset, 7, std::string("\x00\x01\xff\xff\xff\xff\x0f", 7));
         return Reseal(b);
       }()},
      {"a huge event count in the stream",
       [&] {
         std::string b = good;
         b.replace(stream.offset, 7, std::string("\x00\x80\xff\xff\xff\xff\x0f", 7));
         return Reseal(b);
       }()},
      {"a start state of another size", [&] { std::string b = good; b[widthAt + 16] = 3; return Reseal(b); }()},
  };
  for (const Case& c : cases) {
    const LimitedOutcome outcome = RunLimited(
        [&] {
          const VtReplayDecoded decoded = vt_replay_Decode(c.bytes);
          const bool oneLine = !decoded.reason.empty() && decoded.reason.find('\n') == std::string::npos;
          return !decoded.replay && oneLine ? 0 : 1;
        },
        size_t{64} << 20, 5s);
    EXPECT_TRUE(outcome.inTime) << c.what;
    EXPECT_EQ(outcome.signal, 0) << c.what;
    EXPECT_EQ(outcome.exitCode, 0) << c.what << ": " << vt_replay_Decode(c.bytes).reason;
  }
}

}  // namespace
