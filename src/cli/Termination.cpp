#include "cli/Termination.h"

#include <csignal>

#ifndef _WIN32
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace sonvark::cli {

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
// Asked without writing, so that the run ends as soon as the reader goes and not only at the
// next line of output.
bool readerGone(int fd) {
    pollfd look{fd, 0, 0};
    return ::poll(&look, 1, 0) == 1 && (look.revents & POLLERR) != 0;
}

} // namespace

void Termination::catchSignals() {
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

std::optional<int> Termination::requested() {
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

int Termination::signalsCaught() {
    return static_cast<int>(caughtCount);
}

bool Termination::asksForStop(int signal) {
    return signal == SIGINT || signal == SIGTERM;
}

void Termination::endAs(int signal) {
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

std::string Termination::signalName(int signal) {
    return ::strsignal(signal);
}

} // namespace sonvark::cli

#else
#include <cstdlib>
#include <windows.h>

// Windows has no such signals for a console program: Ctrl-C, Ctrl-Break and the closing of
// the console window arrive as console events on a thread of their own. They are noted as the
// signals the rest of the tool knows: Ctrl-C as SIGINT, Ctrl-Break and the window's closing
// as SIGTERM (both stop the run with its summary). An output pipe whose reader has gone shows
// itself only as a failed write, which the tool's streams absorb.
namespace sonvark::cli {

namespace {

volatile LONG caughtSignal = 0;
volatile LONG caughtCount = 0;
volatile LONG catching = 0;

BOOL WINAPI noteEvent(DWORD event) {
    const LONG signal = event == CTRL_C_EVENT ? SIGINT : SIGTERM;
    InterlockedCompareExchange(&caughtSignal, signal, 0);
    if (caughtCount < 1000) {
        InterlockedIncrement(&caughtCount);
    }
    // The event is handled: the tool ends itself once the converter is ended and its working
    // folder removed. For the window's closing the system allows a few seconds for that.
    return TRUE;
}

} // namespace

void Termination::catchSignals() {
    SetConsoleCtrlHandler(noteEvent, TRUE);
    catching = 1;
}

std::optional<int> Termination::requested() {
    if (catching == 0 || caughtSignal == 0) {
        return std::nullopt;
    }
    return static_cast<int>(caughtSignal);
}

int Termination::signalsCaught() {
    return static_cast<int>(caughtCount);
}

bool Termination::asksForStop(int signal) {
    return signal == SIGINT || signal == SIGTERM;
}

void Termination::endAs(int signal) {
    std::_Exit(128 + signal);
}

std::string Termination::signalName(int signal) {
    return signal == SIGINT ? "Ctrl-C" : "a request to end";
}

} // namespace sonvark::cli
#endif
