#include "engine/run/StopSequence.h"

namespace sonvark::engine {

namespace {

// A converter asked to end gets this long to do so before it is killed; with the time a kill
// takes, a stop is over well within a second.
constexpr auto kStopGrace = std::chrono::milliseconds(300);
constexpr int kStopLookMilliseconds = 10;

} // namespace

void StopSequence::begin(RunReport::Ending ending) {
    ending_ = ending;
    asked_ = std::chrono::steady_clock::now();
    killSent_ = false;
    processes_.askAllToEnd();
}

std::optional<int> StopSequence::look(const std::vector<std::unique_ptr<FileJob>>& jobs) {
    bool allOver = true;
    bool lookAgainAtOnce = false;
    for (const auto& job : jobs) {
        // Every converter of a file is waited for, so that it is reaped; a file whose AMR
        // pieces Sonvark is making has none left.
        const StopLook look = job->letEnd();
        allOver = allOver && look.over;
        lookAgainAtOnce = lookAgainAtOnce || look.lookAgainAtOnce;
    }
    if (allOver && !processes_.anyRunning()) {
        return std::nullopt;
    }
    if (!killSent_ && std::chrono::steady_clock::now() - asked_ >= kStopGrace) {
        // A converter that ignores the request, or is busy beyond it, is not waited for.
        processes_.endAll();
        killSent_ = true;
    }
    return lookAgainAtOnce ? 0 : kStopLookMilliseconds;
}

} // namespace sonvark::engine
