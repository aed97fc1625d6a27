// The windowing layer of the real program, on GLFW 3.
#pragma once

#include <optional>
#include <string>

#include "host/window_system.h"

struct GLFWwindow;

class VtGlfwWindowSystem : public VtWindowSystem {
 public:
  // Initialises GLFW; false when that fails (for instance without a display).
  bool Init();
  // Why the last Init failed: GLFW's own description of the error.
  const std::string& InitError() const { return initError; }
  // Closes the window and shuts GLFW down.
  void Terminate();
  // Init, with GLFW's reason when it fails; Terminate.
  std::optional<std::string> Start() override;
  void Stop() override { Terminate(); }

  double Time() override;
  void Sleep(double seconds) override;
  void PollEvents() override;
  void WaitEvents() override;

  bool OpenWindow(const VtWindowDesc& desc, VtWindowEvents* events) override;
  bool WindowOpen() override;
  bool Iconified() override;
  bool Focused() override;
  void WindowSize(int& width, int& height) override;
  void WindowPos(int& x, int& y) override;
  void SwapBuffers() override;
  bool KeyPressed(int key) override;
  void CursorPos(double& x, double& y) override;

  // The receiver of the open window's input events, or null.
  VtWindowEvents* Receiver() const { return events; }

  void SetIcon(const std::vector<VtWindowIcon>& sizes) override;
  bool ShowsIcon() override { return true; }

  VtDisplayMode DesktopMode() override;

 protected:
  // The window's size as the windowing layer now has it, for a window system
  // that changes it without an event.
  void KeepSize(int width, int height) {
    this->width = width;
    this->height = height;
  }

 private:
  void CloseWindow();
  void ConnectCallbacks();
  void ApplyIcon();
  // Keep the window's size, focus and iconified state as the windowing layer
  // reports them in events, so that reading them (every pass of the main
  // loop) needs no round trip to the display server.
  static void OnSize(GLFWwindow* window, int width, int height);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnIconify(GLFWwindow* window, int iconified);

  GLFWwindow* window = nullptr;
  int width = 0, height = 0;
  bool focused = false, iconified = false;
  VtWindowEvents* events = nullptr;
  std::vector<VtWindowIcon> icon;
  std::string initError;
};
