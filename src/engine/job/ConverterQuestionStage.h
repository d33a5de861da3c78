#pragma once

#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"

namespace sonvark::engine {

// What a run asks its converter once, before the first file that depends on the answer.
enum class ConverterQuestion {
    Encoders, // whether it encodes AMR itself
    Filters,  // whether it cuts many pieces out of one decode
};

// Asks the converter for one of its lists and hands the answer to the run, which decides for
// all of its files; then the file's conversion begins.
class ConverterQuestionStage {
public:
    explicit ConverterQuestionStage(ConverterQuestion question) : question_(question) {}

    [[nodiscard]] StageResult start(JobFile& file, JobContext& context);
    [[nodiscard]] StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return command_.letEnd(); }

private:
    StageResult handle(JobContext& context, const CommandLook& look);

    ConverterQuestion question_;
    RunningCommand command_;
};

} // namespace sonvark::engine
