/*
 * Runs the list command that question_ names. Each look waits for it to end, then its output goes
 * to the run's decision for that question and the file's conversion begins. start and step share
 * handle, so a command that ends at once is read in start.
 */
#include "engine/job/ConverterQuestionStage.h"

namespace sonvark::engine {

StageResult ConverterQuestionStage::start(JobFile& file, JobContext& context) {
    CommandLine command = question_ == ConverterQuestion::Encoders
                              ? encoderListCommand(file.settings)
                              : filterListCommand(file.settings);
    return handle(context, command_.start(context, std::move(command)));
}

StageResult ConverterQuestionStage::step(JobFile&, JobContext& context) {
    return handle(context, command_.look());
}

StageResult ConverterQuestionStage::handle(JobContext& context, const CommandLook& look) {
    if (auto waiting = notEndedYet(look, command_)) {
        return std::move(*waiting);
    }
    const std::string& answer = (*look.result)->output;
    if (question_ == ConverterQuestion::Encoders) {
        context.decideAmrEncoder(answer);
    } else {
        context.decidePieceCutting(answer);
    }
    // beginConversion then finds the decision made and does not ask again.
    return ToConversion{};
}

} // namespace sonvark::engine
