/*
 * Runs a packet copy on a worker thread and presents it as a converter command. tick polls every
 * 10 ms, turns the reached position into a "time=" line when it changes, and once the thread is
 * done joins it and reports the end. A copy refused without a stop request starts the wrapped
 * converter with the saved command line, and every later call goes to it. The callback returns
 * false once stop_ is set, which ends the copy.
 */
#include "engine/job/InProcessCopy.h"

#include <cstdio>
#include <utility>

namespace sonvark::engine {

namespace {

// How often the stage looks at the copy while it runs: as often as at a converter process.
constexpr int kLookMilliseconds = 10;

// The position as the converter prints it: "time=HH:MM:SS.cc".
std::string timeLine(std::int64_t milliseconds) {
    char text[64];
    // For example, 3725430 ms gives "time=01:02:05.43".
    std::snprintf(text, sizeof text, "time=%02lld:%02lld:%02lld.%02lld\n",
                  static_cast<long long>(milliseconds / 3600000),
                  static_cast<long long>(milliseconds / 60000 % 60),
                  static_cast<long long>(milliseconds / 1000 % 60),
                  static_cast<long long>(milliseconds % 1000 / 10));
    return text;
}

} // namespace

InProcessCopy::InProcessCopy(PacketCopyPlan plan, std::unique_ptr<ConverterProcess> command)
    : plan_(std::move(plan)), command_(std::move(command)) {}

// Setting stop_ first makes the callback return false, so the worker ends and the join returns;
// the thread uses this object's members.
InProcessCopy::~InProcessCopy() {
    stop_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

CommandLook InProcessCopy::start(const CommandLine& commandLine) {
    commandLine_ = commandLine;
    worker_ = std::thread([this] {
        outcome_ = copyPackets(plan_, [this](std::int64_t reached) {
            reached_.store(reached, std::memory_order_relaxed);
            return !stop_.load(std::memory_order_relaxed);
        });
        // Release pairs with the acquire in tick, so outcome_ is fully visible once done_ reads
        // true.
        done_.store(true, std::memory_order_release);
    });
    CommandLook look;
    look.nextLookMilliseconds = kLookMilliseconds;
    return look;
}

CommandLook InProcessCopy::tick() {
    if (commandStarted_) {
        return command_->tick();
    }
    // After the end was reported, later ticks return an empty look.
    if (over_) {
        return {};
    }
    if (done_.load(std::memory_order_acquire)) {
        worker_.join();
        return finished();
    }
    CommandLook look;
    look.nextLookMilliseconds = kLookMilliseconds;
    const std::int64_t reached = reached_.load(std::memory_order_relaxed);
    if (reached != shown_) {
        shown_ = reached;
        look.output = timeLine(reached);
    }
    return look;
}

CommandLook InProcessCopy::finished() {
    // After a stop request, a refusal ends with no exit status instead of starting the converter.
    if (outcome_.kind == PacketCopyOutcome::Kind::Refused && !stop_) {
        // Nothing was written: the converter reads the file its own way.
        commandStarted_ = true;
        return command_->start(commandLine_);
    }
    over_ = true;
    CommandLook look;
    CommandEnd end;
    end.output = timeLine(reached_.load(std::memory_order_relaxed)) + outcome_.message;
    switch (outcome_.kind) {
    case PacketCopyOutcome::Kind::Copied:
        end.exitStatus = 0;
        break;
    case PacketCopyOutcome::Kind::Failed:
        end.exitStatus = 1;
        break;
    case PacketCopyOutcome::Kind::Refused:
    case PacketCopyOutcome::Kind::Stopped:
        // As a converter that was asked to end: no status of its own.
        break;
    }
    look.result = std::move(end);
    return look;
}

bool InProcessCopy::running() const {
    if (commandStarted_) {
        return command_->running();
    }
    // Stays true until tick joins the finished worker.
    return worker_.joinable();
}

void InProcessCopy::askToEnd() {
    stop_ = true;
}

} // namespace sonvark::engine
