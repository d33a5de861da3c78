#pragma once

#include "base/UserMessages.h"
#include "engine/process/CommandLine.h"
#include "engine/process/ConverterProcess.h"
#include "engine/process/WatchedConverter.h"
#include "platform/ChildProcess.h"
#include "platform/CodePage.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace sonvark::engine {

// A message box the front end shows for a command that could not start.
struct RunnerMessage {
    std::string text;
    std::string title;
    MessageIcon icon = MessageIcon::Error;
};

// Runs one console command as a hidden child without ever blocking: start() starts it and the
// owner calls tick() again after the time each look asks for, from its own timer or loop. A look
// hands over the output that has arrived, and the last one the typed result.
//
// The command has ended when three things hold at one look: the child's own process has ended
// (and been reaped), nothing is left in its output pipe, and no other process of the current
// user was started through the watched converter's path. So output written just before the end
// is always delivered before the result, and a stale converter of this program holds the
// command up as well; another program that is merely called the same does not.
//
// The pipe is looked at every 50 ms at the latest; between two looks the owner is asked back
// every 10 ms, and a look happens at once when output waits or the child has ended, so that a
// command's end is never seen a whole period late.
class ConsoleRunner final : public ConverterProcess {
public:
    using Outcome = CommandOutcome;

    ConsoleRunner(const platform::CodePage& codePage, WatchedConverter& watched);

    // Starts the command. When it cannot start, the look holds the result at once.
    CommandLook start(const CommandLine& commandLine) override;

    // One step: looks at the pipe when it is time to. Nothing happens when no command runs.
    CommandLook tick() override;

    bool running() const override;

    // The command line as it was handed over, in the code page's form.
    const CommandLine& commandLine() const;

    // Runs a command to its end in a plain loop that sleeps between looks, for tools and tests
    // that have no window to keep answering. Every piece of output goes to onOutput as well.
    CommandResult runToEnd(const CommandLine& commandLine,
                           const std::function<void(const std::string&)>& onOutput = {});

    // The title of the runner's message boxes.
    static constexpr const char* kMessageTitle = "Sonvark";

private:
    CommandLook look();
    std::string decodeAndKeep(const std::string& bytes);

    const platform::CodePage& codePage_;
    WatchedConverter& watched_;
    CommandLine commandLine_;
    std::optional<platform::ChildProcess> child_;
    std::string outputs_;
    std::string heldBack_;
    bool childEndedAtLastLook_ = false;
    std::chrono::steady_clock::time_point lastLook_;
};

// The message that tells the user why a command could not start: "Command Line empty",
// "CreatePipe failed. Error: " with the code, or "File or command not found". Nothing for a
// command that ran.
[[nodiscard]] std::optional<RunnerMessage> startFailureMessage(const CommandResult& result);

} // namespace sonvark::engine
