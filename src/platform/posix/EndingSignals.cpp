#include "platform/EndingSignals.h"

#include <csignal>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace sonvark::platform {

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t caughtCount = 0;
volatile std::sig_atomic_t catching = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void noteSignal(int signal) {
    if (caughtSignal == 0) {
        caughtSignal = signal;
    }
    if (caughtCount < 1000) {
        caughtCount = caughtCount + 1;
    }
}

// Whether the descriptor is the writing end of a pipe or socket that nobody reads any more.
// Asked without writing, so that the program ends as soon as the reader goes and not only at
// the next line of output.
bool readerGone(int fd) {
    pollfd look{fd, 0, 0};
    return ::poll(&look, 1, 0) == 1 && (look.revents & POLLERR) != 0;
}

} // namespace

void catchEndingSignals() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on, so that a signal never makes a file operation fail.
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndingSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    catching = 1;
}

std::optional<int> requestedEnding() {
    if (catching == 0) {
        return std::nullopt;
    }
    if (caughtSignal != 0) {
        return static_cast<int>(caughtSignal);
    }
    if (readerGone(STDOUT_FILENO) || readerGone(STDERR_FILENO)) {
        return SIGPIPE;
    }
    return std::nullopt;
}

int endingSignalsCaught() {
    return static_cast<int>(caughtCount);
}

void endAsSignal(int signal) {
    if (signal != SIGQUIT) {
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        sigemptyset(&standard.sa_mask);
        ::sigaction(signal, &standard, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::raise(signal);
    }
    ::_exit(128 + signal);
}

std::string endingSignalName(int signal) {
    return ::strsignal(signal);
}

} // namespace sonvark::platform
