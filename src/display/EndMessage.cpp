/*
 * Builds a one-line end-of-run summary from a run report, with clauses joined by semicolons and a
 * closing period; counted picks the singular or plural noun.
 */
#include "display/EndMessage.h"

namespace sonvark::display {

std::string counted(size_t count, const char* one, const char* several) {
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

std::string endSummary(const engine::RunReport& report, const std::string& outputFolder) {
    using Ending = engine::RunReport::Ending;
    // Runs that were refused, or stopped because the converter could not start, get an empty
    // summary.
    if (report.ending != Ending::Finished && report.ending != Ending::Interrupted) {
        return {};
    }
    std::string text = report.ending == Ending::Finished ? "Done: " : "Stopped: ";
    const auto converted = static_cast<size_t>(report.converted);
    // The piece count and the folder are named only when at least one file was converted.
    if (converted == 0) {
        text += "no file converted";
    } else {
        text += counted(converted, "file", "files") + " converted into " +
                counted(report.pieces.size(), "piece", "pieces") + " in " + outputFolder;
    }
    if (!report.failed.empty()) {
        text += "; " + counted(report.failed.size(), "file", "files") + " failed";
    }
    if (report.folderGivenUp) {
        text += "; the output folder could take no more pieces (" + report.folderGivenUp->reason +
                "), so the files after that were not tried";
    }
    // "was" or "were" follows the same count as the noun.
    if (!report.stopped.empty()) {
        text += "; " + counted(report.stopped.size(), "file", "files") +
                (report.stopped.size() == 1 ? " was" : " were") +
                " stopped before the end (no pieces kept)";
    }
    return text + ".";
}

} // namespace sonvark::display
