#include "engine/run/RunReport.h"

namespace sonvark::engine {

namespace {
// A message box cannot show thousands of lines; the rest are counted instead.
constexpr size_t kListedFailures = 20;

// Each file with its reason under a heading for one or for several; empty when there is none.
std::string fileListMessage(const std::vector<FileFailure>& files, const char* headingForOne,
                            const char* headingForSeveral) {
    if (files.empty()) {
        return {};
    }
    std::string text = files.size() == 1 ? headingForOne : headingForSeveral;
    for (size_t i = 0; i < files.size() && i < kListedFailures; ++i) {
        text += "\n" + files[i].input + "\n    " + files[i].reason + "\n";
    }
    if (files.size() > kListedFailures) {
        text += "\n... and " + std::to_string(files.size() - kListedFailures) + " more.\n";
    }
    return text;
}
} // namespace

std::string finishedCaption(const RunReport& report) {
    if (report.failed.empty()) {
        return "Done.";
    }
    const size_t total = report.failed.size() + static_cast<size_t>(report.converted);
    return "Done. " + std::to_string(report.failed.size()) + " of " + std::to_string(total) +
           (total == 1 ? " file failed." : " files failed.");
}

std::string failureMessage(const RunReport& report) {
    return fileListMessage(report.failed, "This file could not be converted:\n",
                           "These files could not be converted:\n");
}

std::string unopenedFolderNote(const std::string& outputFolder) {
    return "The pieces are in " + outputFolder + " (the folder could not be opened).";
}

std::string noteMessage(const RunReport& report) {
    return fileListMessage(report.notes, "This file was converted otherwise than asked:\n",
                           "These files were converted otherwise than asked:\n");
}

} // namespace sonvark::engine
