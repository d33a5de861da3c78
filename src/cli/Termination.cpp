/*
 * Each static method forwards to the platform's ending-signal functions, except asksForStop, which
 * compares the signal number with SIGINT and SIGTERM itself.
 */
#include "cli/Termination.h"

#include "platform/EndingSignals.h"

#include <csignal>

namespace sonvark::cli {

void Termination::catchSignals() {
    platform::catchEndingSignals();
}

std::optional<int> Termination::requested() {
    return platform::requestedEnding();
}

int Termination::signalsCaught() {
    return platform::endingSignalsCaught();
}

bool Termination::asksForStop(int signal) {
    return signal == SIGINT || signal == SIGTERM;
}

void Termination::endAs(int signal) {
    platform::endAsSignal(signal);
}

std::string Termination::signalName(int signal) {
    return platform::endingSignalName(signal);
}

} // namespace sonvark::cli
