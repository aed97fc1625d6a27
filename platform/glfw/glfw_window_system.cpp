#include "platform/glfw/glfw_window_system.h"

#include <GLFW/glfw3.h>

#include "platform/glfw/glfw_keys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Every window carries its window system as its user pointer.
VtGlfwWindowSystem* SystemOf(GLFWwindow* window) {
  return static_cast<VtGlfwWindowSystem*>(glfwGetWindowUserPointer(window));
}

VtWindowEvents* EventsOf(GLFWwindow* window) { return SystemOf(window)->Receiver(); }

// Events leave here in the game's terms: key codes, actions and buttons.
void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
  EventsOf(window)->OnKey(TransKey(key), vt_glfw_KeyAction(action));
}

void OnChar(GLFWwindow* window, unsigned codepoint) { EventsOf(window)->OnChar(codepoint); }

void OnMouseButton(GLFWwindow* window, int button, int action, int mods) {
  EventsOf(window)->OnMouseButton(vt_glfw_MouseButton(button), vt_glfw_KeyAction(action));
}

void OnMousePos(GLFWwindow* window, double x, double y) { EventsOf(window)->OnMousePos(x, y); }

void OnClose(GLFWwindow* window) {
  EventsOf(window)->OnWindowClose();
  glfwSetWindowShouldClose(window, GLFW_FALSE);  // the game decides; the window stays
}

VtDisplayMode ToDisplayMode(const GLFWvidmode& mode) {
  return VtDisplayMode{mode.width, mode.height, mode.redBits, mode.greenBits, mode.blueBits};
}

// GLFW's description of its latest error, kept by its error callback (the
// way every GLFW 3 reports errors, the browser's included).
std::string latestError;
void KeepError(int code, const char* description) { latestError = description ? description : ""; }

}  // namespace

bool VtGlfwWindowSystem::Init() {
  latestError.clear();
  glfwSetErrorCallback(KeepError);
  if (glfwInit() == GLFW_TRUE) return true;
  initError = latestError.empty() ? "no reason given" : latestError;
  return false;
}

std::optional<std::string> VtGlfwWindowSystem::Start() {
  if (Init()) return std::nullopt;
  return initError;
}

void VtGlfwWindowSystem::Terminate() {
  CloseWindow();
  glfwTerminate();
}

double VtGlfwWindowSystem::Time() { return glfwGetTime(); }

void VtGlfwWindowSystem::Sleep(double seconds) {
  const long millis = std::max(1L, std::lround(seconds * 1000.0));
  std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

void VtGlfwWindowSystem::PollEvents() { glfwPollEvents(); }

void VtGlfwWindowSystem::WaitEvents() { glfwWaitEvents(); }

void VtGlfwWindowSystem::CloseWindow() {
  if (!window) return;
  glfwDestroyWindow(window);
  window = nullptr;
  width = height = 0;
}

// GLFW 3 has no single global window: re-opening destroys the window (and its
// OpenGL context) and creates a new one. Must not be called from inside one of
// the window's own callbacks; the game re-opens only during an update.
bool VtGlfwWindowSystem::OpenWindow(const VtWindowDesc& desc, VtWindowEvents* receiver) {
  const VtDisplayMode desktop = DesktopMode();
  CloseWindow();
  events = receiver;

  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_RED_BITS, desc.redBits);
  glfwWindowHint(GLFW_GREEN_BITS, desc.greenBits);
  glfwWindowHint(GLFW_BLUE_BITS, desc.blueBits);
  glfwWindowHint(GLFW_ALPHA_BITS, desc.alphaBits);
  glfwWindowHint(GLFW_DEPTH_BITS, desc.depthBits);
  glfwWindowHint(GLFW_STENCIL_BITS, desc.stencilBits);
  // A normal window is placed before it is shown, so it never appears elsewhere.
  if (!desc.fullscreen) glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);

  GLFWmonitor* monitor = desc.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  window = glfwCreateWindow(desc.width, desc.height, desc.title, monitor, nullptr);
  if (!window) return false;
  glfwMakeContextCurrent(window);
  if (!desc.fullscreen) {
    glfwSetWindowPos(window, (desktop.width - desc.width) / 2, (desktop.height - desc.height) / 2);
    glfwShowWindow(window);
  }
  // Without a window manager a full-screen window gets no keyboard focus on
  // its own, and the game suspends while unfocused: always ask for it.
  glfwFocusWindow(window);
  // The size and state once as they are now; window events keep them up to
  // date from here on.
  glfwGetWindowSize(window, &this->width, &this->height);
  focused = glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE;
  iconified = glfwGetWindowAttrib(window, GLFW_ICONIFIED) == GLFW_TRUE;
  ApplyIcon();
  ConnectCallbacks();
  return true;
}

void VtGlfwWindowSystem::SetIcon(const std::vector<VtWindowIcon>& sizes) {
  icon = sizes;
  ApplyIcon();
}

void VtGlfwWindowSystem::ApplyIcon() {
  if (!window || icon.empty()) return;
  std::vector<GLFWimage> images;
  for (VtWindowIcon& size : icon) images.push_back({size.width, size.height, size.rgba.data()});
  glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

void VtGlfwWindowSystem::OnSize(GLFWwindow* window, int width, int height) {
  SystemOf(window)->width = width;
  SystemOf(window)->height = height;
}

void VtGlfwWindowSystem::OnFocus(GLFWwindow* window, int focused) { SystemOf(window)->focused = focused == GLFW_TRUE; }

void VtGlfwWindowSystem::OnIconify(GLFWwindow* window, int iconified) {
  SystemOf(window)->iconified = iconified == GLFW_TRUE;
}

void VtGlfwWindowSystem::ConnectCallbacks() {
  glfwSetWindowUserPointer(window, this);
  glfwSetWindowSizeCallback(window, OnSize);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetWindowIconifyCallback(window, OnIconify);
  if (!events) return;
  glfwSetKeyCallback(window, OnKey);
  glfwSetCharCallback(window, OnChar);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnMousePos);
  glfwSetWindowCloseCallback(window, OnClose);
}

bool VtGlfwWindowSystem::WindowOpen() { return window != nullptr; }

bool VtGlfwWindowSystem::Iconified() { return window && iconified; }

bool VtGlfwWindowSystem::Focused() { return window && focused; }

void VtGlfwWindowSystem::WindowSize(int& width, int& height) {
  width = this->width;
  height = this->height;
}

void VtGlfwWindowSystem::WindowPos(int& x, int& y) {
  x = y = 0;
  if (window) glfwGetWindowPos(window, &x, &y);
}

void VtGlfwWindowSystem::SwapBuffers() {
  if (window) glfwSwapBuffers(window);
}

// Either key of a pair that shares a code (the Shift keys, the Control keys)
// holds it.
bool VtGlfwWindowSystem::KeyPressed(int key) {
  if (!window || key == 0) return false;
  for (int glfwKey = GLFW_KEY_SPACE; glfwKey <= GLFW_KEY_LAST; ++glfwKey) {
    if (TransKey(glfwKey) == key && glfwGetKey(window, glfwKey) == GLFW_PRESS) return true;
  }
  return false;
}

void VtGlfwWindowSystem::CursorPos(double& x, double& y) {
  x = y = 0;
  if (window) glfwGetCursorPos(window, &x, &y);
}

VtDisplayMode VtGlfwWindowSystem::DesktopMode() {
  GLFWmonitor* monitor = glfwGetPrimaryMonitor();
  const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
  return mode ? ToDisplayMode(*mode) : VtDisplayMode{};
}
