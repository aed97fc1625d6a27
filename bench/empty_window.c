/* The least a program of this machine needs before its first frame: GLFW,
   a 640 by 480 window with an OpenGL context made the way the game makes its
   own (EGL first), and one cleared frame swapped; then a cleared frame every
   16 ms until it is killed. The start-up benchmark times its first swap as
   the floor under the game's. */
#include <GLFW/glfw3.h>
#include <stdio.h>
#include <time.h>

static void PrintError(int code, const char* text) { fprintf(stderr, "GLFW error %d: %s\n", code, text); }

int main(void) {
  glfwSetErrorCallback(PrintError);
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  GLFWwindow* window = glfwCreateWindow(640, 480, "Brakkel", NULL, NULL);
  if (!window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    window = glfwCreateWindow(640, 480, "Brakkel", NULL, NULL);
  }
  if (!window) return 1;
  glfwMakeContextCurrent(window);
  const struct timespec frame = {0, 16000000};
  for (;;) {
    glClearColor(40 / 255.0f, 40 / 255.0f, 80 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glfwSwapBuffers(window);
    glfwPollEvents();
    nanosleep(&frame, NULL);
  }
}
