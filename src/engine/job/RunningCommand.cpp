#include "engine/job/RunningCommand.h"

namespace sonvark::engine {

CommandLook RunningCommand::start(JobContext& context, CommandLine command) {
    command.arguments.front() = context.converters().programPath();
    process_ = context.converters().make(!context.sideBySide());
    return noted(process_->start(command));
}

CommandLook RunningCommand::look() {
    return noted(process_->tick());
}

CommandLook RunningCommand::noted(CommandLook given) {
    nextLook_ = Clock::now() + std::chrono::milliseconds(given.nextLookMilliseconds);
    return given;
}

StopLook RunningCommand::letEnd() {
    if (!running()) {
        return {};
    }
    const CommandLook given = process_->tick();
    if (given.result) {
        return {};
    }
    return {false, given.nextLookMilliseconds == 0};
}

std::optional<StageResult> notEndedYet(const CommandLook& look, const RunningCommand& command) {
    if (!look.result) {
        return StageGoes{command.nextLook()};
    }
    if (look.result->outcome != CommandOutcome::Ended) {
        // Trying the same file again would only fail the same way.
        return ConverterMissing{*look.result};
    }
    return std::nullopt;
}

} // namespace sonvark::engine
