// Diagnostic printing, runtime errors and the debugger stop protocol.
#pragma once

#include "base/vantel_types.h"

// Writes text as UTF-8 plus a line feed to standard output and flushes.
int vtPrint(const String& text);

// An empty message ends the process with status 0. Any other message is a
// runtime error: it is printed and the stop protocol decides the exit.
[[noreturn]] void vtError(const String& message);

// Runs the stop protocol once: marker line on standard error, then one
// command line from standard input. Returns when the command resumes.
int vtDebugStop();

// The message of the runtime error raised for a fault signal.
const char* vtSignalMessage(int signal);

// Installs the fault handler for SIGSEGV, SIGILL and SIGFPE, in that order.
void vtInstallFaultHandlers();

// Output errors are ignored: printing to a closed pipe must not end the
// process with a signal, so the exit statuses stay as specified.
void vtIgnoreBrokenPipe();

// Ends the process with the given status after flushing the standard streams.
[[noreturn]] void vtExitProcess(int status);
