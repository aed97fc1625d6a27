/* The least a program of this machine needs before its first frame: GLFW, a
   640 by 480 window with the OpenGL framebuffer the game asks for (8 bits of
   red, green and blue; no alpha, depth or stencil) and one cleared frame
   swapped; then a cleared frame every 16 ms until it is killed. The start-up
   benchmark times its first swap as the floor under the game's. */
#include <GLFW/glfw3.h>
#include <stdio.h>
#include <time.h>

static void PrintError(int code, const char* text) { fprintf(stderr, "GLFW error %d: %s\n", code, text); }

int main(void) {
  glfwSetErrorCallback(PrintError);
  if (!glfwInit()) return 1;
  glfwWindowHint(GLFW_ALPHA_BITS, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  GLFWwindow* window = glfwCreateWindow(640, 480, "Brakkel", NULL, NULL);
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
