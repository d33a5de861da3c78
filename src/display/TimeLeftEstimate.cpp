#include "display/TimeLeftEstimate.h"

#include <algorithm>
#include <cmath>

namespace sonvark::display {

void TimeLeftEstimate::restart(double total) {
    total_ = total;
    samples_.clear();
    lastGrowth_.reset();
    shownExact_.reset();
    shown_.reset();
}

std::optional<int> TimeLeftEstimate::update(double wallSeconds, double done) {
    // Work that went backwards is a new piece of work: the bar of the next file.
    if (!samples_.empty() && done < samples_.back().done) {
        restart(total_);
    }
    if (samples_.empty() || done > samples_.back().done) {
        lastGrowth_ = wallSeconds;
    }
    samples_.push_back({wallSeconds, done});
    // The oldest sample kept is the last one at least a stretch old, so that the speed is
    // always measured over a whole stretch once the run is that long.
    while (samples_.size() > 2 && samples_[1].wall <= wallSeconds - kStretchSeconds) {
        samples_.pop_front();
    }

    const Sample& first = samples_.front();
    const double measured = wallSeconds - first.wall;
    const double speed = measured > 0.0 ? (done - first.done) / measured : 0.0;
    const bool stalled = !lastGrowth_ || wallSeconds - *lastGrowth_ > kStallSeconds;
    if (measured < kSettleSeconds || speed <= 0.0 || stalled) {
        shownExact_.reset();
        shown_.reset();
        return shown_;
    }

    const double left = std::max(0.0, total_ - done) / speed;
    const double band = std::max(kBandSeconds, kBandShare * left);
    double next = left;
    if (shownExact_) {
        // The shown figure counts down with the clock, and is pulled only as far as the band
        // around the measured figure.
        const double countedDown = std::max(0.0, *shownExact_ - (wallSeconds - shownAt_));
        next = std::clamp(countedDown, std::max(0.0, left - band), left + band);
    }
    shownExact_ = next;
    shownAt_ = wallSeconds;
    shown_ = static_cast<int>(std::lround(next));
    return shown_;
}

std::string clockText(int seconds) {
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int rest = seconds % 60;
    auto twoDigits = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    if (hours > 0) {
        return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest);
    }
    return std::to_string(minutes) + ":" + twoDigits(rest);
}

std::string timeLeftText(int seconds) {
    return clockText(seconds) + " left";
}

} // namespace sonvark::display
