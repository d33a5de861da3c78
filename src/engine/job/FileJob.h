#pragma once

#include "engine/job/AmrEncodingStage.h"
#include "engine/job/ConverterQuestionStage.h"
#include "engine/job/DecodeStage.h"
#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/PauseSearchStage.h"
#include "engine/job/PiecesStage.h"
#include "engine/job/ProbeStage.h"
#include "engine/job/StageResult.h"

#include <chrono>
#include <variant>

namespace sonvark::engine {

// The file's stage goes on; the file is looked at again at its nextLook().
struct JobGoes {};

// What a step of one file gave the run: it goes on, or the file's outcome.
using JobStep = std::variant<JobGoes, FileOver, FilePlanned, FileRefused, ConverterMissing>;

// One file of the run, from its probe to the end of its conversion: what all its stages share,
// and the stage it is in. Each stage holds its own fields, so no stage can touch another's.
// The stages follow one another as their results name them:
//   probe -> [decode] -> conversion -> [encoder question -> conversion]
//         -> [pause search] -> pieces -> [AMR encoding] -> the file's outcome.
// A run that only plans ends the file with its plan where the pieces would be written.
// Each file has its own commands and readers, so that files converted side by side share
// nothing but the list and the output folder.
class FileJob {
public:
    FileJob(const settings::OptionValues& options, ConverterSettings settings,
            PieceLength pieceLength);

    JobFile& file() { return file_; }
    const JobFile& file() const { return file_; }
    const std::string& input() const { return file_.input(); }

    // Starts the probe, the first stage.
    [[nodiscard]] JobStep start(JobContext& context);

    // One step of the current stage, and of those it hands over to.
    [[nodiscard]] JobStep step(JobContext& context);

    // When the file is to be looked at next.
    std::chrono::steady_clock::time_point nextLook() const { return nextLook_; }

    // A look while the run stops: whether every converter of the file is over.
    StopLook letEnd();

    // Ends the current stage: Sonvark's AMR encoding removes its unfinished piece and the
    // WAVE pieces. A stopped file's pieces are deleted afterwards.
    void dropStage() { stage_.emplace<std::monostate>(); }

private:
    using Stage = std::variant<std::monostate, ProbeStage, DecodeStage, ConverterQuestionStage,
                               PauseSearchStage, PiecesStage, AmrEncodingStage>;

    JobStep advance(StageResult result, JobContext& context);
    StageResult beginConversion(JobContext& context);
    template <typename Next, typename... Arguments>
    StageResult enter(JobContext& context, Arguments&&... arguments) {
        Next& next = stage_.emplace<Next>(std::forward<Arguments>(arguments)...);
        return next.start(file_, context);
    }

    JobFile file_;
    Stage stage_;
    std::chrono::steady_clock::time_point nextLook_;
};

} // namespace sonvark::engine
