#include "engine/process/ConsoleRunner.h"

#include "platform/ProcessList.h"

#include <algorithm>
#include <thread>

namespace sonvark::engine {

namespace {

// At most this much output is taken from the pipe in one look.
constexpr size_t kPieceBytes = 1024;
// The longest pause between two looks at the pipe, and the slices it is waited in.
constexpr auto kPollPeriod = std::chrono::milliseconds(50);
constexpr int kSliceMilliseconds = 10;

// Whether the next look at the pipe has something to find: output waits, the pipe can no
// longer be asked, or the child has ended since the last look.
bool somethingArrived(platform::ChildProcess& child, bool childEndedBefore) {
    const auto waiting = child.bytesWaiting();
    if (!waiting || *waiting > 0) {
        return true;
    }
    return !childEndedBefore && child.tryReap();
}

// The length of an unfinished UTF-8 sequence at the end of the bytes, 0 when they end on a
// whole character. A piece cut in the middle of a character would otherwise turn that
// character into substitutes on both sides of the cut.
size_t unfinishedUtf8Tail(const std::string& bytes) {
    const size_t lookBack = std::min<size_t>(bytes.size(), 3);
    for (size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: keep looking for the lead byte
        }
        size_t length = 1;
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
        }
        return length > back ? back : 0;
    }
    return 0;
}

CommandLook notStarted(Failure::Kind kind, int systemError = 0) {
    CommandLook look;
    look.result = CommandResult{commandStartFailure(kind, systemError)};
    return look;
}

} // namespace

ConsoleRunner::ConsoleRunner(const platform::CodePage& codePage, WatchedConverter& watched)
    : codePage_(codePage), watched_(watched) {}

const CommandLine& ConsoleRunner::commandLine() const {
    return commandLine_;
}

bool ConsoleRunner::running() const {
    return child_.has_value();
}

CommandLook ConsoleRunner::start(const CommandLine& commandLine) {
    // A command still running is let go: its process is left to end on its own.
    child_.reset();
    commandLine_ = commandLine;
    if (commandLine_.empty()) {
        return notStarted(Failure::Kind::EmptyCommand);
    }
    // The command line is handed over in the code page, and keeps the form it was handed over
    // in, so that what is shown afterwards is what the child really got.
    for (std::string& argument : commandLine_.arguments) {
        argument = codePage_.eightBitForm(argument);
    }
    auto started = platform::ChildProcess::start(commandLine_.arguments);
    if (!started) {
        const platform::StartError& error = started.error();
        switch (error.kind) {
        case platform::StartError::Kind::PipeFailed:
            return notStarted(Failure::Kind::PipeFailed, error.cause.code);
        case platform::StartError::Kind::TooLong:
            return notStarted(Failure::Kind::TooLong, error.cause.code);
        case platform::StartError::Kind::NotFound:
            break;
        }
        return notStarted(Failure::Kind::ConverterNotFound, error.cause.code);
    }
    child_.emplace(*std::move(started));
    outputs_.clear();
    heldBack_.clear();
    // The first look comes at once, as it always did.
    return look();
}

CommandLook ConsoleRunner::tick() {
    if (!child_) {
        return {};
    }
    const bool due = std::chrono::steady_clock::now() - lastLook_ >= kPollPeriod;
    if (!due && !somethingArrived(*child_, childEndedAtLastLook_)) {
        CommandLook wait;
        wait.nextLookMilliseconds = kSliceMilliseconds;
        return wait;
    }
    return look();
}

std::string ConsoleRunner::decodeAndKeep(const std::string& bytes) {
    std::string piece = codePage_.decode(bytes);
    outputs_ += piece;
    return piece;
}

CommandLook ConsoleRunner::look() {
    platform::ChildProcess& child = *child_;
    lastLook_ = std::chrono::steady_clock::now();
    CommandLook result;
    // Whether the child has ended is asked before the pipe is looked at: all that an ended
    // child wrote is in the pipe by then, so an empty pipe means nothing is on its way.
    const bool childEnded = child.tryReap();
    childEndedAtLastLook_ = childEnded;
    bool over = false;
    const auto waiting = child.bytesWaiting();
    if (!waiting) {
        over = true;
    } else if (*waiting > 0) {
        platform::ReadResult read = child.read(kPieceBytes);
        if (read.kind == platform::ReadResult::Kind::Data) {
            std::string bytes = heldBack_ + read.bytes;
            heldBack_.clear();
            if (codePage_.name() == "UTF-8") {
                const size_t tail = unfinishedUtf8Tail(bytes);
                heldBack_ = bytes.substr(bytes.size() - tail);
                bytes.resize(bytes.size() - tail);
            }
            if (!bytes.empty()) {
                result.output = decodeAndKeep(bytes);
            }
        } else if (read.kind == platform::ReadResult::Kind::Failed) {
            over = true;
        }
    } else if (childEnded && !platform::isProgramRunning(watched_.programPath)) {
        // The command counts as running while our own child runs and while any process
        // started through the watched converter's path runs, whether this run started it or
        // an earlier one did.
        over = true;
    }
    if (!over) {
        result.nextLookMilliseconds = somethingArrived(child, childEnded) ? 0 : kSliceMilliseconds;
        return result;
    }

    if (!heldBack_.empty()) {
        result.output += decodeAndKeep(heldBack_);
        heldBack_.clear();
    }
    CommandEnd ended{std::nullopt, std::move(outputs_)};
    outputs_.clear();
    if (const auto& status = child.exitStatus();
        status && status->kind == platform::ExitStatus::Kind::Exited) {
        ended.exitStatus = status->value;
    }
    // The pipe is closed before the owner hears of the end.
    child_.reset();
    result.result = CommandResult{std::move(ended)};
    return result;
}

CommandResult ConsoleRunner::runToEnd(const CommandLine& commandLine,
                                      const std::function<void(const std::string&)>& onOutput) {
    CommandLook step = start(commandLine);
    for (;;) {
        if (!step.output.empty() && onOutput) {
            onOutput(step.output);
        }
        if (step.result) {
            return std::move(*step.result);
        }
        if (step.nextLookMilliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.nextLookMilliseconds));
        }
        step = tick();
    }
}

Failure commandStartFailure(Failure::Kind kind, int systemError) {
    switch (kind) {
    case Failure::Kind::EmptyCommand:
        return {kind, "Command Line empty"};
    case Failure::Kind::PipeFailed:
        return {kind, "CreatePipe failed. Error: " + std::to_string(systemError)};
    case Failure::Kind::TooLong:
        return {kind, "The converter's command line is longer than the system allows."};
    case Failure::Kind::ConverterNotFound:
    case Failure::Kind::AmrEncoding:
    case Failure::Kind::ConverterFailed:
    case Failure::Kind::UnusableFolder:
        break;
    }
    return {Failure::Kind::ConverterNotFound, "File or command not found"};
}

std::optional<RunnerMessage> startFailureMessage(const Failure& failure) {
    switch (failure.kind) {
    case Failure::Kind::EmptyCommand:
    case Failure::Kind::PipeFailed:
    case Failure::Kind::ConverterNotFound:
        return RunnerMessage{failure.text, ConsoleRunner::kMessageTitle, MessageIcon::Error};
    case Failure::Kind::TooLong:
    case Failure::Kind::AmrEncoding:
    case Failure::Kind::ConverterFailed:
    case Failure::Kind::UnusableFolder:
        break;
    }
    return std::nullopt;
}

} // namespace sonvark::engine
