#pragma once

#include "engine/process/ConsoleRunner.h"

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// A file that the converter could not turn into pieces, and why.
struct FileFailure {
    std::string input;  // the queue path
    std::string reason; // the converter's last error line, or what the run saw
};

// Why a run started nothing, in the words the user is told.
struct RunRefusal {
    enum class Cause {
        PieceLength,   // the split box no longer holds a usable length
        OutputFolder,  // the output folder cannot be made or written
        StagingFolder, // Sonvark's working folder is not safe to use
    };
    Cause cause = Cause::PieceLength;
    std::string reason;
};

// The output folder a run gave up writing into after a file failed for want of room there (a
// full disk or quota, a file system become read-only), with that file's reason. The files not
// yet begun were not tried; they stay on the list.
struct FolderGivenUp {
    std::string folder;
    std::string reason;
};

// What the last run did and what the user is to be told about it. The core shows nothing
// itself: the window turns the report into its caption and message boxes, the command-line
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
    int converted = 0; // files that wrote at least one piece and ended well
    // A run that only plans: the files planned and their pieces.
    int planned = 0;
    std::size_t plannedPieces = 0;
    std::vector<FileFailure> failed;     // in the order they were tried
    std::vector<FileFailure> skipped;    // passed over as asked, with why; not failures
    std::vector<std::string> pieces;     // full paths of the pieces written, in order
    std::vector<std::string> stopped;    // queue paths of the files a stop left unfinished
    std::optional<RunRefusal> refusal;   // why a Refused run started nothing
    std::optional<Failure> startFailure; // why a Stopped run's command never began
    // Files converted otherwise than asked, with what was done instead (the reason field).
    std::vector<FileFailure> notes;
    std::optional<FolderGivenUp> folderGivenUp; // set when the run tried no more files there

    bool allSucceeded() const { return ending == Ending::Finished && failed.empty(); }
};

// The caption under the bar at the end of a finished run: "Done." when every file was
// converted, otherwise how many of them failed ("Done. 2 of 5 files failed.").
std::string finishedCaption(const RunReport& report);

// The message that lists each failed file with its reason; empty when none failed.
std::string failureMessage(const RunReport& report);

// What the user is told at the first AMR file of a run when neither the converter nor this
// build can encode AMR; the run goes on, and its AMR files fail.
inline constexpr const char* kNoAmrEncoderMessage =
    "AMR cannot be encoded: the converter has no AMR-NB encoder, and this Sonvark was built "
    "without the AMR encoder library (opencore-amrnb). Files to be converted to AMR will fail; "
    "choose another format, or install libopencore-amrnb-dev and build Sonvark again.";

// Where the pieces of a run went, for the end of a run whose output folder could not be opened
// (no file manager is registered): "The pieces are in /x/y (the folder could not be opened)."
std::string unopenedFolderNote(const std::string& outputFolder);

// The message that lists each file converted otherwise than asked, with what was done instead;
// empty when there is none.
std::string noteMessage(const RunReport& report);

} // namespace sonvark::engine
