// Runs a piece of a test in a forked child with a cap on the memory it may
// add and a time limit, so that a runaway allocation, a hang or a crash fails
// that one case instead of taking the test program down with it.
#pragma once

#include <signal.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

struct LimitedOutcome {
  bool inTime = false;  // false: still running at the limit, and killed
  int exitCode = -1;    // the body's result when it returned
  int signal = 0;       // the signal that ended the child, if one did
  double seconds = 0;      // wall-clock time
  double cpuSeconds = 0;   // processor time, which a busy machine does not stretch
  long peakKilobytes = 0;  // the child's peak resident memory
};

// The address space this process holds now, in bytes (0 when unknown).
inline size_t CurrentAddressSpace() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmSize:") {
      size_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * 1024;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

// body() runs in the child, which may grow its address space by at most
// extraBytes (an allocation beyond that fails as malloc fails) and is killed
// after limit. body's int result becomes the exit code.
template <class Body>
LimitedOutcome RunLimited(Body body, size_t extraBytes, std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory makes the address space meaningless.
    // Free heap memory goes back first, so that the cap counts what the body
    // allocates rather than what earlier tests left free.
    malloc_trim(0);
    const rlim_t cap = CurrentAddressSpace() + extraBytes;
    const rlimit limitAs{cap, cap};
    setrlimit(RLIMIT_AS, &limitAs);
#endif
    _exit(body());
  }
  LimitedOutcome outcome;
  int raw = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(pid, &raw, WNOHANG, &usage);
    if (done == pid) {
      outcome.inTime = true;
      break;
    }
    if (done < 0) return outcome;
    if (Clock::now() - start > limit) {
      kill(pid, SIGKILL);
      wait4(pid, &raw, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  outcome.peakKilobytes = usage.ru_maxrss;
  if (WIFEXITED(raw)) outcome.exitCode = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) outcome.signal = WTERMSIG(raw);
  return outcome;
}
