#include "engine/run/FileEndings.h"

#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/LastErrorLine.h"
#include "engine/job/FileVerdict.h"
#include "engine/run/ReportedFile.h"
#include "platform/FileSystem.h"

namespace sonvark::engine {

FileEndings::FileEndings(RunView& view, filelist::FileList& files,
                         const settings::OptionValues& options, RunReport& report,
                         PieceSetPlacement& pieceSets, std::string stagingFolder)
    : view_(view), files_(files), options_(options), report_(report), pieceSets_(pieceSets),
      stagingFolder_(std::move(stagingFolder)) {}

void FileEndings::clear() {
    triedInputs_.clear();
}

// A file that failed stays on the list, so that the user can try it again with the next run.
void FileEndings::fail(const std::string& input, std::string reason) {
    report_.failed.push_back({input, reason});
    triedInputs_.insert(input);
    view_.fileFinished({FileOutcome::Kind::Failed, input, std::move(reason), {}});
}

// A file passed over as asked stays on the list like a failed one, so that it is not taken up
// again within the run, but it counts as no failure.
void FileEndings::skip(const std::string& input, std::string reason) {
    report_.skipped.push_back({input, reason});
    triedInputs_.insert(input);
    view_.fileFinished({FileOutcome::Kind::Skipped, input, std::move(reason), {}});
}

JobState FileEndings::settle(FileJob& job, const JobStep& given) {
    if (std::holds_alternative<JobGoes>(given)) {
        return JobState::Going;
    }
    if (const auto* over = std::get_if<FileOver>(&given)) {
        finish(job, *over);
        return JobState::Finished;
    }
    if (const auto* planned = std::get_if<FilePlanned>(&given)) {
        plan(job, *planned);
        return JobState::Left;
    }
    if (const auto* refused = std::get_if<FileRefused>(&given)) {
        if (refused->skipped) {
            skip(job.input(), refused->reason);
        } else {
            fail(job.input(), refused->reason);
        }
        return JobState::Left;
    }
    // The converter cannot be started; trying the same file again would only fail the same
    // way, so the run stops, the list stays as it is, and the front end is told why at its end.
    if (!report_.startFailure) {
        report_.startFailure = std::get<ConverterMissing>(given).failure;
    }
    return JobState::StartFailed;
}

// The converter's part of a file is over, and Sonvark's AMR encoding too: the file is done,
// whether it succeeded or not.

void FileEndings::finish(FileJob& job, const FileOver& over) {
    JobFile& file = job.file();
    const FileVerdict verdict = judgeFile(file, over);
    pieceSets_.placeSet(file, verdict);
    FileOutcome outcome = reportFileOver(report_, job.input(), verdict, file.note);
    outcome.keptWhole = file.settings.naming == PieceNaming::wholeFile;
    if (outcome.kind == FileOutcome::Kind::Failed) {
        if (!report_.folderGivenUp && outputCannotTakeMore(outcome.reason)) {
            report_.folderGivenUp = FolderGivenUp{file.pieceFolder, outcome.reason};
        }
        triedInputs_.insert(job.input());
    }
    view_.fileFinished(outcome);

    // A converted file leaves the list; a failed one stays for the next run to try again.
    if (outcome.kind == FileOutcome::Kind::Converted) {
        removeEntry(job.input());
    }
    removeDecoded(file);
}

// A planned file leaves the run as a converted one would, and its base name stays reserved
// until the run is over, so that a later file of the run gets the name the conversion would
// give it.
void FileEndings::plan(FileJob& job, const FilePlanned& planned) {
    view_.filePlanned(reportFilePlanned(report_, job.file(), options_, planned.plan));
    removeEntry(job.input());
    removeDecoded(job.file());
    job.file().totalSeconds = 0;
}

// The pieces of a file that was not finished are incomplete and are deleted, and only those:
// the file's piece check knows which pieces its own conversion wrote. The file stays on the
// list.
void FileEndings::stop(FileJob& job) {
    // The stage goes first: an AMR encoding removes its unfinished piece and the WAVE pieces.
    job.dropStage();
    JobFile& file = job.file();
    pieceSets_.dropStopped(file);
    removeDecoded(file);
    report_.stopped.push_back(job.input());
}

// The list view stays usable during a run, so the file may have been removed from the list
// meanwhile; then nothing else is taken off with it.
void FileEndings::removeEntry(const std::string& input) {
    for (int i = 0; i < files_.count(); ++i) {
        if (files_.at(i).queuePath == input) {
            files_.removeAt(i);
            return;
        }
    }
}

// A decoded file that stays is overwritten by the next decode and removed when the window
// closes, so its going is not waited for.
void FileEndings::removeDecoded(const JobFile& file) const {
    (void)platform::deleteFile(decodedWavePath(stagingFolder_, file.settings.workingSlot));
}

} // namespace sonvark::engine
