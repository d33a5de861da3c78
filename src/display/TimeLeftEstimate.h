#pragma once

#include <deque>
#include <optional>
#include <string>

namespace sonvark::display {

// The time a piece of work still needs, from how fast it went over the last stretch of the run.
// The work is counted in any unit that grows evenly with the audio converted: audio seconds, or
// the share of a bar. The estimate is the work left divided by the work done per wall second
// over the last stretch; it is shown once that stretch is long enough to be stable, and it is
// hidden while the work stands still, since no honest figure can be given then.
//
// A shown estimate counts down with the clock and moves only when the measurement leaves a band
// around it, and then only to the band's edge: so the figure never jumps further than the
// measurement forces it to.
class TimeLeftEstimate {
public:
    // How far back the speed is measured.
    static constexpr double kStretchSeconds = 15.0;
    // How long the work must have been measured before an estimate is shown.
    static constexpr double kSettleSeconds = 3.0;
    // The work must grow at least once in this time, or it counts as stalled.
    static constexpr double kStallSeconds = 6.0;
    // The band around the measured figure inside which the shown figure simply counts down: at
    // least this many seconds, or this share of the measured figure.
    static constexpr double kBandSeconds = 2.0;
    static constexpr double kBandShare = 0.1;

    // The work to be done in all, in the unit of `done`.
    explicit TimeLeftEstimate(double total = 1.0) : total_(total) {}

    // A new piece of work begins: what was measured so far says nothing about it.
    void restart(double total);

    // The work done by the given wall time (in seconds, from any fixed start); returns the
    // whole seconds to show as left, or nothing while no stable figure can be given.
    std::optional<int> update(double wallSeconds, double done);

    std::optional<int> shown() const { return shown_; }

private:
    struct Sample {
        double wall;
        double done;
    };

    double total_;
    std::deque<Sample> samples_;
    // When the work last grew.
    std::optional<double> lastGrowth_;
    std::optional<double> shownExact_;
    double shownAt_ = 0.0;
    std::optional<int> shown_;
};

// "2:10 left", "1:02:03 left", "0:04 left".
std::string timeLeftText(int seconds);

// A clock reading of a number of seconds: "0:07", "12:30", "1:02:03".
std::string clockText(int seconds);

} // namespace sonvark::display
