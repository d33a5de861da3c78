#include "engine/job/AmrEncodingStage.h"

#include "engine/job/ProgressShares.h"

namespace sonvark::engine {

AmrEncodingStage::AmrEncodingStage(std::unique_ptr<AmrPieceEncoding> encoding, FileOver conversion)
    : encoding_(std::move(encoding)), conversion_(std::move(conversion)) {}

// The first step comes at the run's next look, as every step does.
StageResult AmrEncodingStage::start(JobFile&, JobContext&) {
    return StageGoes{std::chrono::steady_clock::now()};
}

StageResult AmrEncodingStage::step(JobFile& file, JobContext& context) {
    const AmrPiecesStep step = encoding_->step();
    context.show(file, ProgressShares::ofAmrEncoding(step.fraction));
    if (!step.finished) {
        return StageGoes{std::chrono::steady_clock::now()};
    }
    conversion_.afterwards = step.outcome;
    // The pieces take their final names at the file's end, as the converter's own do: a file
    // that failed leaves an older set of its pieces' names as it was, and otherwise keeps its
    // complete pieces, never the one the converter was writing when it failed.
    const bool converted = conversion_.conversion.exitStatus == 0;
    if ((converted && step.outcome) || !(file.pieces && file.pieces->foundEarlierPieces())) {
        if (const EngineDone placed = encoding_->placeEncoded(!converted);
            !placed && conversion_.afterwards) {
            conversion_.afterwards = placed;
        }
    }
    // The encoding removes what is left of the WAVE pieces and of its temporary pieces before
    // the file is told of.
    encoding_.reset();
    return std::move(conversion_);
}

} // namespace sonvark::engine
