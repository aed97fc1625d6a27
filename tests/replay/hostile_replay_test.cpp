// Replays made to harm the viewer and the verifier: window sizes no window
// can have, floods of window sizes and full-screen switches, a suspend that
// never ends, a window without area, a start state play cannot leave. Each
// file is refused by both programs with exit status 2 and its reason, or
// verified (0 or 1) and watched in the real window on a screen of the test's
// own to its end with status 0, in at most twice its recorded time and
// under 300 MB.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/replay.h"
#include "base/state_file.h"
#include "input/input_device.h"
#include "input/key_codes.h"
#include "tests/files/limited_child.h"
#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"
#include "tests/host/private_display.h"
#include "tests/replay/replay_support.h"

namespace {

using namespace std::chrono_literals;

constexpr int UpdatesPerSecond = 60;
// Each crafted game lasts ten seconds.
constexpr uint32_t RecordedUpdates = 600;
// Watching may take at most this many times the recorded time, and this
// much memory.
constexpr double TimeFactor = 2;
constexpr long MemoryCapKilobytes = 300 * 1024;

// What is added to a recorded game at each update: events before it, and a
// change to the input it reads.
using AddEvents = std::function<void(uint32_t update, c_ReplayRecorder&)>;
using ChangeInput = std::function<void(uint32_t update, c_InputDevice&)>;

// The bot's game recorded again update by update with a changed header and
// whatever is added; the recorded outcome stays the bot's.
std::string Rerecorded(const std::string& bytes, const std::function<void(VtReplayHeader&)>& changeHeader,
                       const AddEvents& addEvents, const ChangeInput& changeInput = nullptr) {
  const VtReplay replay = *vt_replay_Decode(bytes).replay;
  VtReplayHeader header = replay.header;
  changeHeader(header);
  c_ReplayRecorder recorder;
  recorder.Begin(header);
  c_ReplayPlayer player(replay);
  c_InputDevice device;
  for (uint32_t update = 0; update < replay.header.updates; ++update) {
    for (const VtReplayEvent& event : player.EventsBefore(update)) recorder.Event(event.kind, event.a, event.b);
    addEvents(update, recorder);
    player.Apply(device);
    if (changeInput) changeInput(update, device);
    recorder.Update(device);
    device.p_EndUpdate();
  }
  return recorder.Finish(header.finalScore, header.finalLevel);
}

// The same header, or the same updates.
void SameHeader(VtReplayHeader&) {}
void NoEvents(uint32_t, c_ReplayRecorder&) {}

// One resize before update 60.
AddEvents ResizeAt60(int32_t width, int32_t height) {
  return [=](uint32_t update, c_ReplayRecorder& recorder) {
    if (update == 60) recorder.Event(VtReplayEventKind::Resize, width, height);
  };
}

// A resize before every update, between two sizes.
AddEvents ResizeFlood(int32_t width1, int32_t height1, int32_t width2, int32_t height2) {
  return [=](uint32_t update, c_ReplayRecorder& recorder) {
    const bool first = update % 2 == 0;
    recorder.Event(VtReplayEventKind::Resize, first ? width1 : width2, first ? height1 : height2);
  };
}

struct Crafted {
  const char* what;
  std::string bytes;
  const char* refusal;  // the reason's words when the file is refused, else null
};

std::vector<Crafted> CraftedReplays() {
  const std::string bot = BotReplay(2, RecordedUpdates - 1);
  const auto sized = [](int width, int height) {
    return [=](VtReplayHeader& h) {
      h.deviceWidth = width;
      h.deviceHeight = height;
    };
  };
  const auto suspendAt60 = [](uint32_t update, c_ReplayRecorder& recorder) {
    if (update == 60) recorder.Event(VtReplayEventKind::Suspend);
  };
  const auto f11EveryOtherUpdate = [](uint32_t update, c_InputDevice& device) {
    if (update % 2 == 1) device.p_PutKeyHit(vt_keys::F11);
  };
  return {
      {"a resize to INT32_MAX squared", Rerecorded(bot, SameHeader, ResizeAt60(INT32_MAX, INT32_MAX)), "window size"},
      {"a resize to 100000 squared", Rerecorded(bot, SameHeader, ResizeAt60(100000, 100000)), "window size"},
      {"a resize to 65536 squared", Rerecorded(bot, SameHeader, ResizeAt60(65536, 65536)), "window size"},
      {"a resize to 16385 squared", Rerecorded(bot, SameHeader, ResizeAt60(16385, 16385)), "window size"},
      {"a resize to 8193 wide", Rerecorded(bot, SameHeader, ResizeAt60(8193, 480)), "window size"},
      {"a window of 16384 squared from the start", Rerecorded(bot, sized(16384, 16384), NoEvents), "window size"},
      {"an option box animation step of INT_MAX",
       Rerecorded(bot, [](VtReplayHeader& h) { h.StartInt(VtReplayStartInt::OptionsAnimation) = INT_MAX; }, NoEvents),
       "start state"},
      {"a virtual screen of no number",
       Rerecorded(bot, [](VtReplayHeader& h) { h.virtualWidth = std::numeric_limits<float>::quiet_NaN(); }, NoEvents),
       "virtual screen"},
      {"a resize every update between 640x480 and 641x480", Rerecorded(bot, SameHeader, ResizeFlood(640, 480, 641, 480)),
       nullptr},
      {"a resize every update between 100x100 and 8192x8192",
       Rerecorded(bot, SameHeader, ResizeFlood(100, 100, 8192, 8192)), nullptr},
      {"a full-screen switch every other update", Rerecorded(bot, SameHeader, NoEvents, f11EveryOtherUpdate), nullptr},
      {"a suspend with no resume", Rerecorded(bot, SameHeader, suspendAt60), nullptr},
      {"a resize to 0x0", Rerecorded(bot, SameHeader, ResizeAt60(0, 0)), nullptr},
      {"a resize to 640x0 and one back",
       Rerecorded(bot, SameHeader,
                  [](uint32_t update, c_ReplayRecorder& recorder) {
                    if (update == 60) recorder.Event(VtReplayEventKind::Resize, 640, 0);
                    if (update == 300) recorder.Event(VtReplayEventKind::Resize, 640, 480);
                  }),
       nullptr},
  };
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A program run in a child in `folder` with its standard output and error
// kept in files there; the child's environment gets the changes.
LimitedOutcome RunProgram(const std::string& folder, const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& env, std::chrono::milliseconds limit) {
  return RunLimited(
      [&] {
        if (::chdir(folder.c_str()) != 0) return 126;
        ::dup2(::open("out", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        return 127;
      },
      size_t{8} << 30, limit);  // the address space is no measure of a program with OpenGL; the peak is checked
}

class HostileReplays : public ::testing::Test {
 protected:
  void SetUp() override {
    UseNullAudio();
    std::filesystem::create_directory_symlink(std::string(BRAKKEL_SOURCE_DIR) + "/data", folder / "data");
  }

  // Runs the program on the file and checks the outcome the case expects;
  // watching is the real window on the display.
  void Check(const Crafted& c, const std::vector<std::string>& args, const std::string& display) {
    const double recordedSeconds = static_cast<double>(RecordedUpdates) / UpdatesPerSecond;
    const auto limit = std::chrono::milliseconds(static_cast<int>(recordedSeconds * TimeFactor * 1000 * 3));
    const LimitedOutcome run =
        RunProgram(folder.path, args, {{"DISPLAY", display}, {"ALSOFT_CONF", NullAudioConfig()}}, limit);
    const std::string errors = ReadText(folder / "err");
    ASSERT_TRUE(run.inTime) << "still running after " << run.seconds << " s";
    ASSERT_EQ(run.signal, 0) << errors;
    if (c.refusal) {
      EXPECT_EQ(run.exitCode, 2) << errors;
      EXPECT_NE(errors.find(c.refusal), std::string::npos) << errors;
      EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
      return;
    }
    EXPECT_EQ(errors, "") << "nothing on standard error";
    const bool watching = args[1] == "--replay";
    if (watching) {
      EXPECT_EQ(run.exitCode, 0) << errors;
      EXPECT_GE(run.seconds, recordedSeconds) << "the run ended before its last update";
      EXPECT_LE(run.seconds, recordedSeconds * TimeFactor);
      EXPECT_LT(run.peakKilobytes, MemoryCapKilobytes);
    } else {
      EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << "exit " << run.exitCode << ": " << errors;
      EXPECT_EQ(ReadText(folder / "out").rfind("score=", 0), 0u) << ReadText(folder / "out");
    }
    std::printf("%-55s %-7s %5.1f s %6ld MB\n", c.what, watching ? "watched" : "checked", run.seconds,
                run.peakKilobytes / 1024);
  }

  TempFolder folder;
};

TEST_F(HostileReplays, AreRefusedWithTheirReasonOrVerifiedAndWatchedToTheirEndInBoundedTimeAndMemory) {
  PrivateDisplay display;
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  const std::string game = std::string(BRAKKEL_BINARY_DIR) + "/brakkel";
  const std::string sim = std::string(BRAKKEL_BINARY_DIR) + "/brakkel-sim";
  for (const Crafted& c : CraftedReplays()) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(vt_files_ReplaceFile(folder / "crafted.brkr", c.bytes), 0);
    {
      SCOPED_TRACE("brakkel-sim verify");
      Check(c, {sim, "verify", "crafted.brkr"}, display.name);
    }
    {
      SCOPED_TRACE("brakkel --replay");
      Check(c, {game, "--replay", "crafted.brkr"}, display.name);
    }
  }
}

}  // namespace
