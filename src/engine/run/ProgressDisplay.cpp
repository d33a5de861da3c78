/*
 * Drives a RunView's bar and caption from one file's progress or, once RunProgress gives a share,
 * from the whole run's.
 */
#include "engine/run/ProgressDisplay.h"

#include "engine/ProgressCaption.h"

namespace sonvark::engine {

void ProgressDisplay::fileStarts(const filelist::FileEntry& entry) {
    if (!runProgress_.shown()) {
        view_.setProgressCaption("Preparing Files...");
    }
    view_.fileStarted(entry);
    if (!runProgress_.shown()) {
        view_.setMovingBar(BarAnimation::On);
    }
}

void ProgressDisplay::conversionBegins() {
    if (!runProgress_.shown()) {
        view_.setMovingBar(BarAnimation::Off);
    }
}

void ProgressDisplay::showFile(const FileProgress& progress) {
    // A file without a caption of its own gets one made from its percentage.
    view_.progress(progress.fraction,
                   progress.caption ? *progress.caption : progressCaption(progress.fraction * 100));
}

void ProgressDisplay::showRun(const std::vector<RunProgress::RunningFile>& running, int waiting) {
    const bool shownBefore = runProgress_.shown();
    const std::optional<double> share = runProgress_.share(running, waiting);
    if (!share) {
        return;
    }
    // The moving bar is switched off only when the run's share is first shown; after that,
    // fileStarts and conversionBegins leave it alone.
    if (!shownBefore) {
        view_.setMovingBar(BarAnimation::Off);
    }
    view_.progress(*share, progressCaption(*share * 100.0));
}

} // namespace sonvark::engine
