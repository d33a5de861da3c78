#pragma once

#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"

namespace sonvark::engine {

// Asks the converter for the input's duration and, when the original audio is to be kept,
// for the kind of audio it holds. A FLAC input whose probe gives no duration goes on to be
// decoded; every other input goes on to its conversion, with or without a duration.
class ProbeStage {
public:
    StageResult start(JobFile& file, JobContext& context);
    StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return command_.letEnd(); }

private:
    StageResult handle(JobFile& file, const CommandLook& look);

    RunningCommand command_;
};

} // namespace sonvark::engine
