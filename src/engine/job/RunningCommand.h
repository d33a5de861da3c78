#pragma once

#include "engine/job/JobContext.h"
#include "engine/job/StageResult.h"
#include "engine/process/ConverterProcess.h"

#include <chrono>
#include <memory>
#include <optional>

namespace sonvark::engine {

// One converter command of a stage: started through the run's converter, looked at when its
// look is due, and let end when the run stops.
class RunningCommand {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the command with the run's converter as its program; the look may already hold
    // the result.
    CommandLook start(JobContext& context, CommandLine command);

    // Starts a command that copies pieces: in the program's own process where the run reads
    // media itself and the command is one the in-process copy knows, otherwise as start does.
    CommandLook startCopy(JobContext& context, CommandLine command);

    // Looks at the command; the next look's time is noted.
    CommandLook look();

    // Whether the command has been started and is not over.
    bool running() const { return process_ && process_->running(); }

    Clock::time_point nextLook() const { return nextLook_; }

    // A look while the run stops: the output is of no use any more, only the end counts.
    StopLook letEnd();

private:
    CommandLook noted(CommandLook look);

    std::unique_ptr<ConverterProcess> process_;
    Clock::time_point nextLook_;
};

// What a stage answers to a look at its command that has not ended well yet: look again when
// the command asks to, or give up the run when the converter could not be started at all.
// Nothing once the command has ended, and the stage goes on with its result.
[[nodiscard]] std::optional<StageResult> notEndedYet(const CommandLook& look,
                                                     const RunningCommand& command);

} // namespace sonvark::engine
