#pragma once

#include "engine/amr/AmrPieceEncoding.h"
#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/StageResult.h"

#include <memory>

namespace sonvark::engine {

// Sonvark encodes the converter's WAVE pieces into the file's AMR pieces, a bounded amount per
// step so that the window answers in between. The converter's result waits meanwhile, and a
// piece that could not be made fails the file. No converter runs in this stage.
class AmrEncodingStage {
public:
    AmrEncodingStage(std::unique_ptr<AmrPieceEncoding> encoding, FileOver conversion);

    [[nodiscard]] StageResult start(JobFile& file, JobContext& context);
    [[nodiscard]] StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return {}; }

private:
    std::unique_ptr<AmrPieceEncoding> encoding_;
    FileOver conversion_;
};

} // namespace sonvark::engine
