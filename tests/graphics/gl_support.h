// Helpers of the rendering tests: a real OpenGL window of our own, pixel
// read-back independent of the device, temporary image files and a child
// process for runs that end the program.
#pragma once

#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/vt_game.h"

namespace gfxtest {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// A hidden 640 x 480 GLFW window whose context is current; opening one
// counts as a new context for the surfaces, as the host's window does.
class GlWindow {
 public:
  GlWindow() {
    glfwSetErrorCallback([](int code, const char* text) { std::fprintf(stderr, "GLFW error %#x: %s\n", code, text); });
    if (!glfwInit()) return;
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(ScreenWidth, ScreenHeight, "gfx test", nullptr, nullptr);
    if (!window_) return;
    glfwMakeContextCurrent(window_);
    ++vt_graphics_ContextSeq;
  }
  ~GlWindow() {
    if (window_) glfwDestroyWindow(window_);
  }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  bool Open() const { return window_ != nullptr; }

 private:
  GLFWwindow* window_ = nullptr;
};

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The frame buffer pixel at (x, y), top-left based, read with OpenGL itself.
inline Rgb PixelAt(int x, int y) {
  unsigned char p[4] = {};
  glFinish();
  glReadPixels(x, ScreenHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2]};
}

// The whole frame buffer, bottom row first, RGBA bytes.
inline std::vector<unsigned char> Screen() {
  std::vector<unsigned char> pixels(static_cast<size_t>(ScreenWidth) * ScreenHeight * 4);
  glFinish();
  glReadPixels(0, 0, ScreenWidth, ScreenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brakkel-gfx-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Writes a PNG of the given channel count (1 to 4) from packed bytes.
inline bool WritePng(const std::string& path, int width, int height, int channels,
                     const std::vector<unsigned char>& bytes) {
  return stbi_write_png(path.c_str(), width, height, channels, bytes.data(), width * channels) != 0;
}

// RGBA bytes of an image whose pixel (x, y) is colour(x, y) = {r, g, b, a}.
inline std::vector<unsigned char> MakeRgba(int width, int height,
                                           const std::function<std::vector<int>(int, int)>& colour) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c : colour(x, y)) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

struct ChildResult {
  int status = -1;  // exit status, or -1 when the child did not exit normally
  std::string output;  // its standard output
};

// Runs body in a child process with standard input at end of file (so the
// stop protocol after a runtime error ends the process) and collects its
// standard output and exit status.
inline ChildResult RunInChild(const std::function<void()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDOUT_FILENO);
    if (!std::freopen("/dev/null", "r", stdin)) _exit(100);
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  close(pipeEnds[1]);
  ChildResult result;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  return result;
}

}  // namespace gfxtest
