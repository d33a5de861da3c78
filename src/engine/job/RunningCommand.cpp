#include "engine/job/RunningCommand.h"

#include "engine/ffmpeg/PacketCopyPlan.h"
#include "engine/job/InProcessCopy.h"
#include "platform/FileSystem.h"

namespace sonvark::engine {

namespace {

// A command that failed without being run, as the converter's failure with this line as its
// last: the file's stage then fails the file as for any failed command, its pieces included,
// and the run goes on with the next file.
CommandLook failedAtOnce(std::string reason) {
    CommandLook look;
    look.result = CommandEnd{1, std::move(reason) + "\n"};
    return look;
}

// The first input of the command that exists but is no longer a regular file. An input may be
// replaced while the run goes on; the converter would wait for ever to open a named pipe that
// nobody writes, or read a device without end.
std::optional<std::string> inputNoLongerAFile(const CommandLine& command) {
    for (size_t at = 1; at + 1 < command.arguments.size(); ++at) {
        // A missing input is left to the converter, which says so itself.
        const std::string& input = command.arguments[at + 1];
        if (command.arguments[at] == "-i" && platform::pathExists(input) &&
            !platform::isRegularFile(input)) {
            return input;
        }
    }
    return std::nullopt;
}

} // namespace

CommandLook RunningCommand::start(JobContext& context, CommandLine command) {
    command.arguments.front() = context.converters().programPath();
    process_ = context.converters().make(!context.sideBySide());
    if (inputNoLongerAFile(command)) {
        return noted(failedAtOnce("The input is no longer a regular file (a named pipe, a device "
                                  "or a folder took its place), so it was not read."));
    }
    CommandLook look = process_->start(command);
    // A command longer than the system takes is this file's own (a name or a tag of it): the
    // file fails, the run goes on.
    if (look.result && !look.result->has_value() &&
        look.result->error().kind == Failure::Kind::TooLong) {
        return noted(failedAtOnce(look.result->error().text));
    }
    return noted(look);
}

CommandLook RunningCommand::startCopy(JobContext& context, CommandLine command) {
    if (context.mediaReader() == nullptr || !copiesPacketsInProcess() ||
        inputNoLongerAFile(command)) {
        return start(context, std::move(command));
    }
    auto plan = readPacketCopyPlan(command);
    if (!plan) {
        return start(context, std::move(command));
    }
    command.arguments.front() = context.converters().programPath();
    process_ = std::make_unique<InProcessCopy>(std::move(*plan),
                                               context.converters().make(!context.sideBySide()));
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
    process_->askToEnd();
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
    if (!look.result->has_value()) {
        // Trying the same file again would only fail the same way.
        return ConverterMissing{look.result->error()};
    }
    return std::nullopt;
}

} // namespace sonvark::engine
