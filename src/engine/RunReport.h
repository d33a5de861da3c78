#pragma once

#include <string>
#include <vector>

namespace sonvark::engine {

// A file that the converter could not turn into pieces, and why.
struct FileFailure {
    std::string input;  // the queue path
    std::string reason; // the converter's last error line, or what the run saw
};

// What the last run did. The window shows it as the caption and one message; the command-line
// front end prints it and turns it into its exit status.
struct RunReport {
    enum class Ending {
        NotRun,   // no run has happened yet
        Finished, // the list was worked through to its end
        Stopped,  // the converter could not be started; the list is as it was
        Refused,  // the output or staging folder cannot be used; nothing was started
        // The user stopped the run (the Stop button, or Ctrl-C on the command line): the files
        // being converted were left unfinished and their pieces deleted; they stay on the list.
        Interrupted,
    };

    Ending ending = Ending::NotRun;
    int converted = 0;                // files that wrote at least one piece and ended well
    std::vector<FileFailure> failed;  // in the order they were tried
    std::vector<std::string> pieces;  // full paths of the pieces written, in order
    std::vector<std::string> stopped; // queue paths of the files a stop left unfinished
    // Files converted otherwise than asked, with what was done instead (the reason field).
    std::vector<FileFailure> notes;

    bool allSucceeded() const { return ending == Ending::Finished && failed.empty(); }
};

// The caption under the bar at the end of a finished run: "Done." when every file was
// converted, otherwise how many of them failed ("Done. 2 of 5 files failed.").
std::string finishedCaption(const RunReport& report);

// The message that lists each failed file with its reason; empty when none failed.
std::string failureMessage(const RunReport& report);

// The message that lists each file converted otherwise than asked, with what was done instead;
// empty when there is none.
std::string noteMessage(const RunReport& report);

} // namespace sonvark::engine
