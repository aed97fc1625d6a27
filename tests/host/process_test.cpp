// How the program ends: uncaught error objects, runtime errors with the stop
// protocol on the standard streams, faults, and the program's own end. Each
// case runs in a child process.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/host/child_process.h"

namespace {

const std::string Probe = HOST_PROBE_PATH;
const std::string UncaughtError = "Vantel Runtime Error : Uncaught Vantel Exception\n";
const std::string Marker = "{{~~~~}}\n\n";

struct Ending {
  const char* probeCase;
  std::string input;
  int status;
  std::string out;
  std::string err;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.probeCase << " with input \"" << ending.input << "\""; }

class HostEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(HostEnding, PrintsAndExitsAsSpecified) {
  const Ending& expected = GetParam();
  ChildProcess child({Probe, expected.probeCase}, expected.input, {"ALSOFT_CONF=" + NullAudioConfig()});
  EXPECT_EQ(child.Wait(), expected.status);
  EXPECT_EQ(child.Out(), expected.out);
  EXPECT_EQ(child.Err(), expected.err);
}

// The message's characters are cut to their low byte before printing: the euro
// sign U+20AC becomes U+00AC, written as UTF-8.
const std::string BadCharError = "Vantel Runtime Error : Bad \xC2\xAC\n\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostEnding,
    ::testing::Values(
        // One line and -1, from the first handler that throws; nothing after it runs.
        Ending{"throw-in-start", "", 255, UncaughtError, ""},
        Ending{"throw-in-update", "", 255, "render\nupdate\n" + UncaughtError, ""},
        // Runtime errors: stdin at its end, a quit after a question, a resume
        // that prints again, a line without its line feed, an unknown command.
        Ending{"runtime-error", "", 255, BadCharError, Marker},
        Ending{"runtime-error", "?\nq\n", 0, BadCharError, Marker},
        Ending{"runtime-error", "r\n", 255, BadCharError + BadCharError, Marker + Marker},
        Ending{"runtime-error", "s\nq", 255, BadCharError + BadCharError, Marker + Marker},
        Ending{"runtime-error", "x y\n", 255, BadCharError + "????? x y ?????", Marker},
        Ending{"segv", "", 255, "Vantel Runtime Error : Memory access violation\n\n", Marker},
        Ending{"ill", "", 255, "Vantel Runtime Error : Illegal instruction\n\n", Marker},
        Ending{"fpe", "", 255, "Vantel Runtime Error : Floating point exception\n\n", Marker},
        Ending{"second-app", "", 255, "first created\nVantel Runtime Error : App has already been created\n\n",
               Marker},
        Ending{"close-key", "", 0, "release ignored\n", ""},
        Ending{"back-key", "", 0, "release ignored\n", ""},
        Ending{"print", "", 0, "a\xE2\x82\xAC\n", ""},
        Ending{"end-app", "", 0, "", ""}),
    [](const ::testing::TestParamInfo<Ending>& info) {
      std::string name = std::string(info.param.probeCase) + "_" + std::to_string(info.index);
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

TEST(HostEndingElsewhere, PrintingIntoAClosedPipeKeepsTheExitStatus) {
  ChildProcess child({Probe, "closed-stdout"}, "", {}, true);
  EXPECT_EQ(child.Wait(), 0);
}

TEST(HostEndingElsewhere, FailedWindowingStartPrintsAndExitsWithMinusOne) {
  ChildProcess child({Probe, "main"}, "", {"DISPLAY", "WAYLAND_DISPLAY"});
  EXPECT_EQ(child.Wait(), 255);
  EXPECT_EQ(child.Out(), "glfwInit failed\n");
  // One line on standard error names the cause, in GLFW's own words.
  const std::string err = child.Err();
  EXPECT_EQ(err.rfind("brakkel: cannot start the window system: ", 0), 0u) << err;
  EXPECT_NE(err.find("DISPLAY"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
