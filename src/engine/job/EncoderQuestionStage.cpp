/*
 * Runs the converter's encoder list command. Once it has ended, its output goes to the run's AMR
 * encoder decision and the conversion follows. start and step share handle, which waits while the
 * command runs.
 */
#include "engine/job/EncoderQuestionStage.h"

namespace sonvark::engine {

StageResult EncoderQuestionStage::start(JobFile& file, JobContext& context) {
    return handle(context, command_.start(context, encoderListCommand(file.settings)));
}

StageResult EncoderQuestionStage::step(JobFile&, JobContext& context) {
    return handle(context, command_.look());
}

StageResult EncoderQuestionStage::handle(JobContext& context, const CommandLook& look) {
    if (auto waiting = notEndedYet(look, command_)) {
        return std::move(*waiting);
    }
    context.decideAmrEncoder(look.result->output);
    return ToConversion{};
}

} // namespace sonvark::engine
