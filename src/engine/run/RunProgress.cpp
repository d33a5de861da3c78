/*
 * Keeps the seconds of finished files and works out the run's share from them and the running
 * files.
 */
#include "engine/run/RunProgress.h"

#include <algorithm>

namespace sonvark::engine {

void RunProgress::clear() {
    *this = RunProgress{};
}

void RunProgress::fileOver(int totalSeconds) {
    if (totalSeconds > 0) {
        finishedSeconds_ += totalSeconds;
        ++finishedWithDuration_;
    }
}

std::optional<double> RunProgress::share(const std::vector<RunningFile>& running, int waiting) {
    double done = finishedSeconds_;
    double known = finishedSeconds_;
    int knownCount = finishedWithDuration_;
    int unknownCount = waiting;
    for (const RunningFile& file : running) {
        if (file.totalSeconds > 0) {
            done += std::clamp(file.fraction, 0.0, 1.0) * file.totalSeconds;
            known += file.totalSeconds;
            ++knownCount;
        } else {
            ++unknownCount;
        }
    }
    if (knownCount == 0 || known <= 0) {
        return std::nullopt;
    }
    // Files of unknown duration count as the mean known one. For example, 100 s known over 2 files
    // plus 1 unknown gives a total of 150; with 60 s done, the share is 0.4.
    const double total = known + unknownCount * (known / knownCount);
    // The shown share only rises, and never passes 1.
    shownShare_ = std::max(shownShare_, std::min(done / total, 1.0));
    shown_ = true;
    return shownShare_;
}

} // namespace sonvark::engine
