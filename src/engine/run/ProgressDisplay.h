#pragma once

#include "engine/job/JobContext.h"
#include "engine/run/RunProgress.h"
#include "engine/run/RunView.h"
#include "filelist/FileList.h"

#include <vector>

namespace sonvark::engine {

// What the bar and its caption show during a run: a single file's progress as the run always
// showed it, or the whole run's while several files run side by side. Once the whole run's
// progress is shown, a file being prepared no longer sets the moving bar and its caption.
class ProgressDisplay {
public:
    explicit ProgressDisplay(RunView& view) : view_(view) {}

    // Forgets the whole run's progress: a new run begins.
    void clear() { runProgress_.clear(); }

    // A file is taken up and prepared.
    void fileStarts(const filelist::FileEntry& entry);

    // A file's conversion proper begins: the bar stops moving to and fro.
    void conversionBegins();

    // The progress of the only file the run converts at a time.
    void showFile(const FileProgress& progress);

    // The whole run's progress over the files running now and those still waiting.
    void showRun(const std::vector<RunProgress::RunningFile>& running, int waiting);

    // A file of the run is over; its duration, when it was known, counts as done.
    void fileOver(int totalSeconds) { runProgress_.fileOver(totalSeconds); }

private:
    RunView& view_;
    RunProgress runProgress_;
};

} // namespace sonvark::engine
