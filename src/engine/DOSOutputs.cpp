#include "engine/DOSOutputs.h"

#include "engine/WaitableTimer.h"
#include "platform/ChildProcess.h"
#include "platform/ProcessList.h"

#include <algorithm>
#include <variant>

namespace sonvark::engine {

namespace {

// At most this much output is taken from the pipe in one look.
constexpr size_t kPieceBytes = 1024;
// The longest pause between two looks at the pipe, and the slices it is waited in.
constexpr int kPollMilliseconds = 50;
constexpr int kSliceMilliseconds = 10;

// Whether the next look at the pipe has something to find: output waits, the pipe can no
// longer be asked, or the child has ended since the look began.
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

} // namespace

DOSOutputs::DOSOutputs(Host& host, const platform::CodePage& codePage, WatchedConverter& watched)
    : host_(host), codePage_(codePage), watched_(watched) {}

void DOSOutputs::setCommandLine(CommandLine commandLine) {
    commandLine_ = std::move(commandLine);
}

const CommandLine& DOSOutputs::commandLine() const {
    return commandLine_;
}

const std::string& DOSOutputs::outputs() const {
    return outputs_;
}

DOSOutputs::Outcome DOSOutputs::lastOutcome() const {
    return lastOutcome_;
}

std::optional<int> DOSOutputs::lastExitStatus() const {
    return lastExitStatus_;
}

void DOSOutputs::deliver(const std::string& bytes) {
    const std::string piece = codePage_.decode(bytes);
    outputs_ += piece;
    if (onReceiveOutputs) {
        onReceiveOutputs(piece);
    }
}

std::string DOSOutputs::executeCommand(const CommandLine& commandLine) {
    if (!commandLine.empty()) {
        commandLine_ = commandLine;
    }
    lastExitStatus_.reset();
    if (commandLine_.empty()) {
        host_.showMessage("Command Line empty", kMessageTitle, MessageIcon::Error);
        lastOutcome_ = Outcome::EmptyCommand;
        return {};
    }

    // The command line is handed over in the code page, and keeps the form it was handed over
    // in, so that what is shown afterwards is what the child really got.
    for (std::string& argument : commandLine_.arguments) {
        argument = codePage_.eightBitForm(argument);
    }
    auto started = platform::ChildProcess::start(commandLine_.arguments);
    if (const auto* error = std::get_if<platform::StartError>(&started)) {
        if (error->kind == platform::StartError::Kind::PipeFailed) {
            host_.showMessage("CreatePipe failed. Error: " + std::to_string(error->systemError),
                              kMessageTitle, MessageIcon::Error);
            lastOutcome_ = Outcome::PipeFailed;
        } else {
            host_.showMessage("File or command not found", kMessageTitle, MessageIcon::Error);
            lastOutcome_ = Outcome::NotFound;
        }
        return {};
    }
    platform::ChildProcess child = std::get<platform::ChildProcess>(std::move(started));
    outputs_.clear();

    const bool holdBackUnfinishedCharacters = codePage_.name() == "UTF-8";
    std::string heldBack;
    std::optional<WaitableTimer> timer;
    for (;;) {
        // Whether the child has ended is asked before the pipe is looked at: all that an ended
        // child wrote is in the pipe by then, so an empty pipe means nothing is on its way.
        const bool childEnded = child.tryReap();
        bool lastCycle = false;
        const auto waiting = child.bytesWaiting();
        if (!waiting) {
            lastCycle = true;
        } else if (*waiting > 0) {
            platform::ReadResult read = child.read(kPieceBytes);
            if (read.kind == platform::ReadResult::Kind::Data) {
                std::string bytes = heldBack + read.bytes;
                heldBack.clear();
                if (holdBackUnfinishedCharacters) {
                    const size_t tail = unfinishedUtf8Tail(bytes);
                    heldBack = bytes.substr(bytes.size() - tail);
                    bytes.resize(bytes.size() - tail);
                }
                if (!bytes.empty()) {
                    deliver(bytes);
                }
            } else if (read.kind == platform::ReadResult::Kind::Failed) {
                lastCycle = true;
            }
        } else if (childEnded && !platform::isProgramRunning(watched_.programPath)) {
            // The command counts as running while our own child runs and while any process
            // started through the watched converter's path runs, whether this run started it
            // or an earlier one did.
            lastCycle = true;
        }
        host_.processEvents();
        if (lastCycle) {
            break;
        }
        if (!timer) {
            timer.emplace(host_);
        }
        // The pause lets the window's events go on being processed. It ends early as soon as
        // output waits or the child has ended: a fixed pause made every command's end late by
        // up to a whole period and paced a banner larger than one piece out over several
        // periods, which added a tenth to the time of a short conversion.
        for (int waited = 0; waited < kPollMilliseconds && !somethingArrived(child, childEnded);
             waited += kSliceMilliseconds) {
            timer->wait(kSliceMilliseconds);
        }
    }
    if (!heldBack.empty()) {
        deliver(heldBack);
    }

    if (const auto& status = child.exitStatus();
        status && status->kind == platform::ExitStatus::Kind::Exited) {
        lastExitStatus_ = status->value;
    }
    lastOutcome_ = Outcome::Ended;
    {
        // The pipe is closed before the owner hears of the end, as the handles were before.
        platform::ChildProcess finished = std::move(child);
    }
    if (onCommandOver) {
        onCommandOver();
    }
    return outputs_;
}

} // namespace sonvark::engine
