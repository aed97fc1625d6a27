/* Loaded into the game by the start-up benchmark (LD_PRELOAD). On the file
   descriptor named by BRAKKEL_PROBE_FD it reports:
     "window <processor nanoseconds> <processor nanoseconds>" for every
       window the game opens: the process's processor time when it began
       opening it, and the time spent opening it (with its OpenGL context);
     "swap <CLOCK_MONOTONIC nanoseconds> <processor nanoseconds> <red> <green>
       <blue>" for every buffer swap: when the swap returned, the process's
       processor time then, and the pixel near the frame's bottom-left corner.
   With BRAKKEL_PROBE_EXIT_AFTER=<n> the process ends after its n-th swap, so
   that a profiler can be run over the start-up alone. The game itself is
   unchanged and reads no environment variable. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long Nanos(clockid_t clock) {
  struct timespec now;
  clock_gettime(clock, &now);
  return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static int ProbeFd(void) {
  static int fd = -2;
  if (fd == -2) {
    const char* name = getenv("BRAKKEL_PROBE_FD");
    fd = name ? atoi(name) : -1;
  }
  return fd;
}

static void Report(const char* line, int length) {
  if (ProbeFd() >= 0 && write(ProbeFd(), line, (size_t)length) < 0) return;
}

void* glfwCreateWindow(int width, int height, const char* title, void* monitor, void* share) {
  static void* (*real)(int, int, const char*, void*, void*) = NULL;
  if (!real) real = (void* (*)(int, int, const char*, void*, void*))dlsym(RTLD_NEXT, "glfwCreateWindow");
  const long long before = Nanos(CLOCK_PROCESS_CPUTIME_ID);
  void* window = real(width, height, title, monitor, share);
  char line[64];
  Report(line, snprintf(line, sizeof line, "window %lld %lld\n", before, Nanos(CLOCK_PROCESS_CPUTIME_ID) - before));
  return window;
}

void glfwSwapBuffers(void* window) {
  static void (*real)(void*) = NULL;
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "glfwSwapBuffers");
  unsigned char pixel[4] = {0, 0, 0, 0};
  if (ProbeFd() >= 0) glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  real(window);
  char line[128];
  Report(line, snprintf(line, sizeof line, "swap %lld %lld %d %d %d\n", Nanos(CLOCK_MONOTONIC),
                        Nanos(CLOCK_PROCESS_CPUTIME_ID), pixel[0], pixel[1], pixel[2]));
  static int swaps = 0;
  const char* exitAfter = getenv("BRAKKEL_PROBE_EXIT_AFTER");
  if (exitAfter && ++swaps >= atoi(exitAfter)) _exit(0);
}
