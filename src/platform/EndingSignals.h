#pragma once

#include <optional>
#include <string>

// The requests of the system or the user to end a command-line program before its work is
// over. On Linux these are SIGINT, SIGTERM, SIGHUP and SIGQUIT, and an output stream whose
// reader has gone; on Windows Ctrl-C, Ctrl-Break and the closing of the console window, noted
// as SIGINT and SIGTERM. They are handed on as the signal numbers of <csignal>, so that the
// program above this layer speaks of them in one way on every system.
namespace sonvark::platform {

// Installs the handlers for the rest of the process; on Linux SIGPIPE is also ignored, so that
// a write to a closed pipe fails instead of ending the program. The handlers only note the
// request. Until this is called nothing is ever requested.
void catchEndingSignals();

// The first request caught, or SIGPIPE when standard output or standard error is a pipe or
// socket whose reader has gone (asked without writing). Nothing while the program may go on.
[[nodiscard]] std::optional<int> requestedEnding();

// How many requests have been caught so far.
[[nodiscard]] int endingSignalsCaught();

// Ends the process as the request's default action would have: on Linux the signal is raised
// again with that action, except SIGQUIT, which ends with status 128 + 3 and no core dump. On
// Windows the process exits with status 128 + the signal.
[[noreturn]] void endAsSignal(int signal);

// The system's name for the request, such as "Interrupt" or "Ctrl-C".
[[nodiscard]] std::string endingSignalName(int signal);

} // namespace sonvark::platform
