#pragma once

#include <optional>
#include <string>

namespace sonvark::cli {

// The requests to end the command-line tool before its run is over: SIGINT, SIGTERM, SIGHUP and
// SIGQUIT, and an output stream whose reader has gone (the tool's output piped into a program
// that has ended). Left to their default actions they would end the tool at once and leave its
// converter writing and its working folder full. The handlers only note the signal; the run
// looks for it between two looks at the converter. Each of them stops the run as the window's
// Stop does, so that no unfinished file keeps its pieces; after SIGINT and SIGTERM the tool
// ends with status 130 after its summary, after the others with the signal's own status.
class Termination {
public:
    // Installs the handlers for the rest of the process, and ignores SIGPIPE so that a write to
    // a closed pipe fails instead of ending the tool. Until this is called nothing is ever
    // requested, so the tool's code can run inside a test program untouched.
    static void catchSignals();

    // The signal that asks the tool to end: the first one caught, or SIGPIPE when standard
    // output or standard error is a pipe or socket whose reader has gone. Nothing while the
    // tool may go on.
    static std::optional<int> requested();

    // How many ending signals have been caught so far; a second Ctrl-C during a stop asks for
    // the converters to be killed at once.
    static int signalsCaught();

    // Whether the signal asks for a stop with a summary (SIGINT, SIGTERM) rather than for the
    // tool to end with the signal's status once the run has stopped.
    static bool asksForStop(int signal);

    // Ends the process with the signal's status, as the signal's default action would have:
    // the signal is raised again with that action. SIGQUIT ends it with status 128 + 3 instead,
    // since its default action would leave a core dump of a process that has already cleaned
    // up in the working folder.
    [[noreturn]] static void endAs(int signal);

    // The system's name for the signal, such as "Interrupt".
    static std::string signalName(int signal);
};

} // namespace sonvark::cli
