#include "platform/EndingSignals.h"

#include <csignal>
#include <cstdlib>
#include <windows.h>

// Windows has no such signals for a console program: Ctrl-C, Ctrl-Break and the closing of
// the console window arrive as console events on a thread of their own. They are noted as the
// signals the rest of the program knows: Ctrl-C as SIGINT, Ctrl-Break and the window's closing
// as SIGTERM. An output pipe whose reader has gone shows itself only as a failed write, which
// the program's streams absorb.
namespace sonvark::platform {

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
    // The event is handled: the program ends itself once its converter is ended and its
    // working folder removed. For the window's closing the system allows a few seconds.
    return TRUE;
}

} // namespace

void catchEndingSignals() {
    SetConsoleCtrlHandler(noteEvent, TRUE);
    catching = 1;
}

std::optional<int> requestedEnding() {
    if (catching == 0 || caughtSignal == 0) {
        return std::nullopt;
    }
    return static_cast<int>(caughtSignal);
}

int endingSignalsCaught() {
    return static_cast<int>(caughtCount);
}

void endAsSignal(int signal) {
    std::_Exit(128 + signal);
}

std::string endingSignalName(int signal) {
    return signal == SIGINT ? "Ctrl-C" : "a request to end";
}

} // namespace sonvark::platform
