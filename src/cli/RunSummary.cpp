/*
 * Builds the closing report of a command-line run and the exit status the shell gets. text()
 * combines the run report, the names that matched nothing, the folders not searched and the count
 * of files never reached. Queued inputs are named through inputs, and every name or reason passes
 * through ProgressLine::printable.
 */
#include "cli/RunSummary.h"

#include "cli/ProgressLine.h"

namespace sonvark::cli {

std::string RunSummary::text() const {
    // Names that matched nothing count as failures, together with the files the run tried and
    // failed.
    const size_t failures = report.failed.size() + notFound.size();
    const size_t done = static_cast<size_t>(planOnly ? report.planned : report.converted);
    // The total adds up every count: 3 done, 1 failed, 1 not found, 2 skipped and 4 not tried give
    // "Converted: 3 of 11 files".
    const size_t total = done + failures + report.skipped.size() + static_cast<size_t>(notTried);
    std::string text = (planOnly ? "Planned (nothing was converted): " : "Converted: ") +
                       std::to_string(done) + " of " + std::to_string(total) +
                       (total == 1 ? " file\n" : " files\n");
    // Only one of these ending lines is printed, and an output folder that gave up is reported
    // only when the run was neither stopped nor interrupted.
    if (report.ending == engine::RunReport::Ending::Stopped) {
        text += "The run stopped: the converter could not be started. Not tried: " +
                std::to_string(notTried) + "\n";
    } else if (report.ending == engine::RunReport::Ending::Interrupted) {
        // The files stopped midway are taken out of notTried here, since they get their own count
        // and list below.
        text += "The run was stopped. Not tried: " +
                std::to_string(notTried - static_cast<int>(report.stopped.size())) + "\n";
        text += "Stopped before they were finished (their pieces were deleted): " +
                std::to_string(report.stopped.size()) + "\n";
        for (const auto& input : report.stopped) {
            text += "  " + ProgressLine::printable(inputs.givenName(input)) + "\n";
        }
    } else if (report.folderGivenUp) {
        text += "The output folder " + ProgressLine::printable(report.folderGivenUp->folder) +
                " could take no more pieces (" +
                ProgressLine::printable(report.folderGivenUp->reason) +
                "). Not tried: " + std::to_string(notTried) + "\n";
    } else if (report.ending == engine::RunReport::Ending::Refused) {
        text += "Nothing was converted: the run was refused.\n";
    }
    if (failures > 0) {
        text += "Failed: " + std::to_string(failures) + "\n";
        // Names not found are printed as they were typed; the run's failures then show the name
        // the user gave for each queued input.
        for (const auto& failure : notFound) {
            text += "  " + ProgressLine::printable(failure.input) + "\n    " +
                    ProgressLine::printable(failure.reason) + "\n";
        }
        for (const auto& failure : report.failed) {
            text += "  " + ProgressLine::printable(inputs.givenName(failure.input)) + "\n    " +
                    ProgressLine::printable(failure.reason) + "\n";
        }
    }
    if (!report.skipped.empty()) {
        text +=
            "Skipped (their pieces were already there): " + std::to_string(report.skipped.size()) +
            "\n";
        for (const auto& skipped : report.skipped) {
            text += "  " + ProgressLine::printable(inputs.givenName(skipped.input)) + "\n";
        }
    }
    if (!skippedFolders.empty()) {
        text += "Folders not searched: " + std::to_string(skippedFolders.size()) + "\n";
        for (const auto& folder : skippedFolders) {
            text += "  " + ProgressLine::printable(folder.path) + "\n    " +
                    ProgressLine::printable(folder.reason) + "\n";
        }
    }
    text += planOnly ? "Pieces planned: " + std::to_string(report.plannedPieces) + "\n"
                     : "Pieces written: " + std::to_string(report.pieces.size()) + "\n";
    text += "Output folder: " + ProgressLine::printable(outputFolder) + "\n";
    return text;
}

ExitStatus RunSummary::exitStatus() const {
    // An interrupted run ends with 130 even if every file before the stop succeeded. Otherwise any
    // failure, unfound name or unsearched folder gives 1.
    if (report.ending == engine::RunReport::Ending::Interrupted) {
        return kStopped;
    }
    return report.allSucceeded() && notFound.empty() && skippedFolders.empty() ? kAllConverted
                                                                               : kSomeFailed;
}

} // namespace sonvark::cli
