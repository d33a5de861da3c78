/*
 * Turns a run's report into the end caption and the texts of the failure and note message boxes.
 * Each list is capped at a fixed count, with the rest summarised as a number.
 */
#include "engine/RunReport.h"

namespace sonvark::engine {

namespace {
// A message box cannot show thousands of lines; the rest are counted instead.
constexpr size_t kListedFailures = 20;
} // namespace

std::string finishedCaption(const RunReport& report) {
    if (report.failed.empty()) {
        return "Done.";
    }
    // The total counts both failed and converted files. Files a stop left unfinished are not
    // counted. 2 failed and 3 converted give "Done. 2 of 5 files failed."; a single failed file
    // gives "Done. 1 of 1 file failed."
    const size_t total = report.failed.size() + static_cast<size_t>(report.converted);
    return "Done. " + std::to_string(report.failed.size()) + " of " + std::to_string(total) +
           (total == 1 ? " file failed." : " files failed.");
}

std::string failureMessage(const RunReport& report) {
    if (report.failed.empty()) {
        return {};
    }
    std::string text = report.failed.size() == 1 ? "This file could not be converted:\n"
                                                 : "These files could not be converted:\n";
    // Files appear in report order, each as its path followed by the indented reason, with a blank
    // line between entries.
    for (size_t i = 0; i < report.failed.size() && i < kListedFailures; ++i) {
        text += "\n" + report.failed[i].input + "\n    " + report.failed[i].reason + "\n";
    }
    // With 25 failures, the first 20 are listed, then "... and 5 more.".
    if (report.failed.size() > kListedFailures) {
        text += "\n... and " + std::to_string(report.failed.size() - kListedFailures) + " more.\n";
    }
    return text;
}

// Used when the pieces were written but their folder could not be shown.
std::string unopenedFolderNote(const std::string& outputFolder) {
    return "The pieces are in " + outputFolder + " (the folder could not be opened).";
}

// Uses the same layout and the same cap of 20 as failureMessage, taken over the notes list.
std::string noteMessage(const RunReport& report) {
    if (report.notes.empty()) {
        return {};
    }
    std::string text = report.notes.size() == 1
                           ? "This file was converted otherwise than asked:\n"
                           : "These files were converted otherwise than asked:\n";
    for (size_t i = 0; i < report.notes.size() && i < kListedFailures; ++i) {
        text += "\n" + report.notes[i].input + "\n    " + report.notes[i].reason + "\n";
    }
    if (report.notes.size() > kListedFailures) {
        text += "\n... and " + std::to_string(report.notes.size() - kListedFailures) + " more.\n";
    }
    return text;
}

} // namespace sonvark::engine
