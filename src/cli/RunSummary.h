#pragma once

#include "cli/QueuedInputs.h"
#include "engine/run/RunReport.h"
#include "filelist/NotAdded.h"

#include <string>
#include <vector>

namespace sonvark::cli {

// How the program ends, as the shell sees it.
enum ExitStatus : int {
    kAllConverted = 0,
    kSomeFailed = 1,
    kUsageError = 2,
    kStopped = 130, // stopped by Ctrl-C or SIGTERM, as a shell reports a program Ctrl-C ended
};

// The end of a run on the console: what was converted, what failed and why, how many pieces
// were written and where.
struct RunSummary {
    const engine::RunReport& report;
    const QueuedInputs& inputs;
    // Names given on the command line that name nothing; they never reached the list.
    const std::vector<engine::FileFailure>& notFound;
    std::string outputFolder;
    // Files still on the list when the run ended: it stopped before it reached them.
    int notTried = 0;
    // Folders given or met below a given one whose files could not all be seen: the run may
    // have converted everything it found and still missed files.
    std::vector<filelist::NotAdded> skippedFolders = {};
    // The run only planned: the summary counts planned files and pieces.
    bool planOnly = false;

    std::string text() const;
    ExitStatus exitStatus() const;
};

} // namespace sonvark::cli
