/*
 * Prints diagnostics to standard output and runs runtime errors through the stop protocol. vtError
 * prints the message and an empty trace line, then waits in vtDebugStop for a command, and repeats
 * this for as long as commands resume. Fault signals become runtime errors through FaultHandler.
 * The exits here go through vtExitProcess, so buffered output is written first.
 */
#include "base/errors.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Reused between calls so that printing does not allocate once warmed up.
std::string& PrintBuffer() {
  static std::string buffer;
  return buffer;
}

void WriteStdout(const char* bytes, size_t count) {
  if (count) std::fwrite(bytes, 1, count, stdout);
  std::fflush(stdout);
}

}  // namespace

void vtExitProcess(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit runs no atexit handlers and no static destructors, so the flushes before it are what
  // keep pending output.
  std::_Exit(status);
}

int vtPrint(const String& text) {
  std::string& buffer = PrintBuffer();
  buffer.clear();
  vtAppendUtf8(buffer, text.Data(), static_cast<size_t>(text.Length()));
  buffer.push_back('\n');
  WriteStdout(buffer.data(), buffer.size());
  return 0;
}


int vtDebugStop() {
  std::fputs("{{~~~~}}\n\n", stderr);
  std::fflush(stderr);
  for (;;) {
    char line[256];
    // End of input, or a line too long for the buffer (no line feed read), ends the process with
    // status -1.
    if (!std::fgets(line, sizeof line, stdin) || !std::strchr(line, '\n')) vtExitProcess(-1);
    switch (line[0]) {
      // A '?' asks again: the loop reads the next line without printing another marker.
      case '?':
        continue;
      case 'r':
      case 's':
      case 'e':
      case 'l':
        return 0;
      case 'q':
        vtExitProcess(0);
      default: {
        // The line feed is cut so that the echo of an unknown command stays on one line.
        line[std::strcspn(line, "\n")] = '\0';
        std::printf("????? %s ?????", line);
        std::fflush(stdout);
        vtExitProcess(-1);
      }
    }
  }
}

void vtError(const String& message) {
  if (message.IsEmpty()) vtExitProcess(0);
  std::u16string lowBytes = message.Chars();
  // Each character keeps only its low byte; for example, U+263A prints as character 0x3A.
  for (char16_t& c : lowBytes) c = static_cast<char16_t>(c & 0xFF);
  const String text = String("Vantel Runtime Error : ") + String(std::move(lowBytes));
  // A resuming command returns from vtDebugStop, yet the error is printed again and the protocol
  // rerun. Only an exit command or an input failure leaves this loop.
  for (;;) {
    vtPrint(text);
    vtPrint(String());  // the stack trace, which this program never records
    vtDebugStop();
  }
}

const char* vtSignalMessage(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "Memory access violation";
    case SIGILL:
      return "Illegal instruction";
    case SIGFPE:
      return "Floating point exception";
    default:
      return "Unknown signal";
  }
}

namespace {
void FaultHandler(int signal) { vtError(vtSignalMessage(signal)); }
}  // namespace

void vtInstallFaultHandlers() {
  std::signal(SIGSEGV, FaultHandler);
  std::signal(SIGILL, FaultHandler);
  std::signal(SIGFPE, FaultHandler);
}

