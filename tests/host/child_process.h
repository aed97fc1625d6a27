// Runs helper programs as child processes for tests: standard input from a
// text, standard output and error captured in files of a temporary folder.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/files/null_audio.h"
#include "tests/files/temp_folder.h"

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Environment changes for a child: "NAME=value" sets, "NAME" removes.
using EnvChanges = std::vector<std::string>;

class ChildProcess {
 public:
  // Starts args[0] with the given standard input text. With closedStdout the
  // child's standard output is a pipe nobody reads from. An empty working
  // folder keeps this process's one.
  ChildProcess(const std::vector<std::string>& args, const std::string& input, const EnvChanges& env = {},
               bool closedStdout = false, const std::string& workingFolder = "")
      : outPath(folder / "out"), errPath(folder / "err") {
    const std::filesystem::path inPath = folder / "in";
    std::ofstream(inPath, std::ios::binary) << input;
    int pipeEnds[2] = {-1, -1};
    if (closedStdout && pipe(pipeEnds) != 0) return;
    pid = fork();
    if (pid == 0) {
      Redirect(open(inPath.c_str(), O_RDONLY), 0);
      if (closedStdout) {
        close(pipeEnds[0]);
        Redirect(pipeEnds[1], 1);
      } else {
        Redirect(open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      }
      Redirect(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      for (const std::string& change : env) {
        const size_t eq = change.find('=');
        if (eq == std::string::npos) {
          unsetenv(change.c_str());
        } else {
          setenv(change.substr(0, eq).c_str(), change.substr(eq + 1).c_str(), 1);
        }
      }
      if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (closedStdout) {
      close(pipeEnds[0]);
      close(pipeEnds[1]);
    }
  }
  ~ChildProcess() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // The exit status (0..255), 128 + the signal for a child killed by one, or
  // -1 when it is still running after the timeout.
  int Wait(double timeoutSeconds = 20) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!exited) {
      int raw = 0;
      const pid_t done = waitpid(pid, &raw, WNOHANG);
      if (done == pid) {
        exited = true;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      } else if (done < 0 || Clock::now() > deadline) {
        return -1;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return status;
  }
  bool Running() { return Wait(0) == -1; }

  // Waits until the standard output holds the text; false on timeout.
  bool WaitForOutput(const std::string& text, double timeoutSeconds = 20) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Out().find(text) == std::string::npos) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  std::string Out() const { return ReadWholeFile(outPath); }
  std::string Err() const { return ReadWholeFile(errPath); }
  pid_t Pid() const { return pid; }

 private:
  using Clock = std::chrono::steady_clock;
  static void Redirect(int from, int to) {
    dup2(from, to);
    close(from);
  }

  TempFolder folder;
  std::filesystem::path outPath, errPath;
  pid_t pid = -1;
  bool exited = false;
  int status = -1;
};

