#pragma once

#include <optional>
#include <vector>

namespace sonvark::engine {

// The whole run's progress while files are converted side by side: the seconds of audio done
// over the seconds of all files of the run. Files whose duration is not known yet (still
// waiting, or being probed) count with the mean duration of those known, and the share never
// goes back, so that a long file found late holds the bar rather than pulling it back.
class RunProgress {
public:
    // A file the run converts at this moment: how far it is, and its duration in whole
    // seconds, 0 while it is not known.
    struct RunningFile {
        double fraction = 0;
        int totalSeconds = 0;
    };

    // Forgets everything, as a new run begins.
    void clear();

    // A file of the run is over; its duration, when it was known, counts as done.
    void fileOver(int totalSeconds);

    // The share of the whole run to show, given the files running now and how many wait; nothing
    // while no duration is known at all.
    [[nodiscard]] std::optional<double> share(const std::vector<RunningFile>& running, int waiting);

    // Whether a share has been given since the run began: the bar shows the whole run from then
    // on, and the moving bar of a file being prepared is no longer shown.
    bool shown() const { return shown_; }

private:
    double finishedSeconds_ = 0;
    int finishedWithDuration_ = 0;
    double shownShare_ = 0;
    bool shown_ = false;
};

} // namespace sonvark::engine
