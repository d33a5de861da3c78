#pragma once

#include "engine/job/FileJob.h"
#include "engine/job/PieceSetPlacement.h"
#include "engine/run/RunReport.h"
#include "engine/run/RunView.h"
#include "filelist/FileList.h"
#include "settings/OptionValues.h"

#include <string>
#include <unordered_set>

namespace sonvark::engine {

// What a step of one file meant for the run.
enum class JobState {
    Going,       // a stage of the file goes on
    Finished,    // the file's conversion is over, well or not, and the file is off the run
    Left,        // the file is off the run before its conversion, or with its plan
    StartFailed, // the converter could not be started; the run cannot go on
};

// What the report, the view and the list are told as a file leaves the run. A converted or
// planned file leaves the list; a failed or skipped one stays on it for the next run, and this
// run does not take it up again; a stopped one stays as it was, without its pieces. The file's
// decoded copy goes with it in every case.
class FileEndings {
public:
    FileEndings(RunView& view, filelist::FileList& files, const settings::OptionValues& options,
                RunReport& report, PieceSetPlacement& pieceSets, std::string stagingFolder);

    // Forgets the files tried: a new run begins.
    void clear();

    // Whether the file has failed or been skipped in this run, which does not take it up again.
    bool tried(const std::string& input) const { return triedInputs_.contains(input); }

    // The file could not be converted, for this reason.
    void fail(const std::string& input, std::string reason);

    // The file was passed over as the run was asked to.
    void skip(const std::string& input, std::string reason);

    // What a step of the file gave: it goes on, or its outcome is told and it leaves the run.
    // A finished file keeps its duration, for the run's progress to count it.
    [[nodiscard]] JobState settle(FileJob& job, const JobStep& given);

    // The run was stopped while the file was going on, and nothing writes any more.
    void stop(FileJob& job);

private:
    void finish(FileJob& job, const FileOver& over);
    void plan(FileJob& job, const FilePlanned& planned);
    void removeEntry(const std::string& input);
    void removeDecoded(const JobFile& file) const;

    RunView& view_;
    filelist::FileList& files_;
    const settings::OptionValues& options_;
    RunReport& report_;
    PieceSetPlacement& pieceSets_;
    std::string stagingFolder_;
    // Queue paths that failed or were skipped in this run.
    std::unordered_set<std::string> triedInputs_;
};

} // namespace sonvark::engine
