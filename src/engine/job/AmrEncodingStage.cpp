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
    conversion_.failure = step.failure;
    // The encoding removes what is left of the WAVE pieces before the file is told of.
    encoding_.reset();
    return std::move(conversion_);
}

} // namespace sonvark::engine
