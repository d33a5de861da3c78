#pragma once

#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"

namespace sonvark::engine {

// A FLAC input whose probe gave no duration is decoded whole into the staging folder, and the
// decoded copy is probed: its duration is the input's. The conversion follows either way.
class DecodeStage {
public:
    [[nodiscard]] StageResult start(JobFile& file, JobContext& context);
    [[nodiscard]] StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return command_.letEnd(); }

private:
    StageResult handle(JobFile& file, JobContext& context, const CommandLook& look);

    RunningCommand command_;
    bool probingCopy_ = false; // the decode is over and its copy is probed
};

} // namespace sonvark::engine
