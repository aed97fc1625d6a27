#include "platform/linux/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

extern char** environ;

// A short-lived middle process starts the opener and exits at once, so the
// opener belongs to init, which reaps it: no zombie is left and the game
// never waits for the browser.
void vt_linux_OpenUrl(const std::string& url) {
  const pid_t middle = ::fork();
  if (middle < 0) return;
  if (middle == 0) {
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
    pid_t opener;
    const int failed = ::posix_spawnp(&opener, program, nullptr, nullptr, argv, environ);
    ::_exit(failed ? 1 : 0);
  }
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
}
