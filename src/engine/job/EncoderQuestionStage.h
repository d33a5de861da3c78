#pragma once

#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"

namespace sonvark::engine {

// Asks the converter, at the run's first file to be encoded to AMR, which encoders it has:
// the run then knows who makes its AMR pieces, and the file's conversion begins again.
class EncoderQuestionStage {
public:
    StageResult start(JobFile& file, JobContext& context);
    StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return command_.letEnd(); }

private:
    StageResult handle(JobContext& context, const CommandLook& look);

    RunningCommand command_;
};

} // namespace sonvark::engine
