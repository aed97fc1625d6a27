// An X server of a test's own: Xvfb on a free display number with one
// 1280 by 720 screen, so that no other test's windows take the focus or the
// keyboard, or show in its screenshots. It never resets when its last
// client leaves, which would refuse connections meanwhile. Stopped when the
// object goes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class PrivateDisplay {
 public:
  PrivateDisplay() {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(ends[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string fd = std::to_string(ends[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    std::string number;
    pollfd ready{ends[0], POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~PrivateDisplay() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  // The display's name (":N"); empty when Xvfb did not start.
  std::string name;

 private:
  pid_t pid = -1;
};

// Points DISPLAY at a display for the object's lifetime, then back.
class DisplayVariable {
 public:
  explicit DisplayVariable(const std::string& name) {
    if (const char* display = std::getenv("DISPLAY")) previous = display;
    setenv("DISPLAY", name.c_str(), 1);
  }
  ~DisplayVariable() {
    if (previous.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", previous.c_str(), 1);
    }
  }
  DisplayVariable(const DisplayVariable&) = delete;
  DisplayVariable& operator=(const DisplayVariable&) = delete;

 private:
  std::string previous;
};
