#pragma once

#include "engine/CommandLine.h"
#include "base/Host.h"
#include "engine/WatchedConverter.h"
#include "platform/CodePage.h"

#include <functional>
#include <optional>
#include <string>

namespace sonvark::engine {

// Runs one console command as a hidden child, hands every piece of its output to the owner as
// it arrives, and announces the end. The call returns only when the command has ended; window
// events go on being processed meanwhile through the host.
//
// The command has ended when three things hold at one look: the child's own process has ended
// (and been reaped), nothing is left in its output pipe, and no other process of the current
// user was started through the watched converter's path. So output written just before the end
// is always delivered before CommandOver, and a stale converter of this program holds the
// command up as well; another program that is merely called the same does not.
class DOSOutputs {
public:
    // How the last ExecuteCommand ended.
    enum class Outcome {
        NotRun,       // nothing run yet
        EmptyCommand, // "Command Line empty" was shown; no event
        PipeFailed,   // "CreatePipe failed. Error: " + code was shown; no event
        NotFound,     // "File or command not found" was shown; no event
        Ended,        // the command ran and CommandOver was raised
    };

    DOSOutputs(Host& host, const platform::CodePage& codePage, WatchedConverter& watched);

    // ReceiveOutputs: one piece of output (at most 1024 bytes, decoded from the code page).
    std::function<void(const std::string&)> onReceiveOutputs;
    // CommandOver: the command has ended.
    std::function<void()> onCommandOver;

    void setCommandLine(CommandLine commandLine);
    const CommandLine& commandLine() const;
    const std::string& outputs() const;

    // Runs the command. A non-empty argument replaces the command line first. Returns Outputs.
    std::string executeCommand(const CommandLine& commandLine = {});

    Outcome lastOutcome() const;
    // The child's exit status when it ended normally; nothing when it was killed by a signal,
    // or could not be reaped, or was never started.
    std::optional<int> lastExitStatus() const;

    // The title of the runner's message boxes.
    static constexpr const char* kMessageTitle = "Sonvark";

private:
    void deliver(const std::string& bytes);

    Host& host_;
    const platform::CodePage& codePage_;
    WatchedConverter& watched_;
    CommandLine commandLine_;
    std::string outputs_;
    Outcome lastOutcome_ = Outcome::NotRun;
    std::optional<int> lastExitStatus_;
};

} // namespace sonvark::engine
