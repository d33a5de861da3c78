#pragma once

#include "engine/process/CommandLine.h"
#include "engine/process/Failure.h"

#include <memory>
#include <optional>
#include <string>

namespace sonvark::engine {

// How a command that ran has ended.
struct CommandEnd {
    // The child's exit status when it ended normally; nothing when it was killed by a signal,
    // or could not be reaped.
    std::optional<int> exitStatus;
    // Everything the command printed, decoded from the code page.
    std::string output;

    bool operator==(const CommandEnd&) const = default;
};

// All that is known of a command once it is over: how it ended, or why it never began.
using CommandResult = EngineResult<CommandEnd>;

// The failure of a command that could not start, with the sentence the user reads: "Command
// Line empty", "CreatePipe failed. Error: " with the system's code, or "File or command not
// found".
[[nodiscard]] Failure commandStartFailure(Failure::Kind kind, int systemError = 0);

// What one look at a command gave.
struct [[nodiscard]] CommandLook {
    // The output that arrived at this look (at most 1024 bytes, decoded); often empty.
    std::string output;
    // Set once the command is over: it has ended, or it could not be started at all.
    std::optional<CommandResult> result;
    // When the owner is to look again, while the command runs.
    int nextLookMilliseconds = 0;
};

// One converter command as the stages of a file see it: started, looked at again after the time
// each look asks for, and over once a look holds its result. ConsoleRunner runs the command as
// a hidden child process; tests hand the stages scripted ones that need no process at all.
class ConverterProcess {
public:
    virtual ~ConverterProcess() = default;

    // Starts the command. When it cannot start, the look holds the result at once.
    virtual CommandLook start(const CommandLine& commandLine) = 0;

    // One look: the output that arrived since the last one, and the result once it is over.
    // Nothing happens when no command runs.
    virtual CommandLook tick() = 0;

    virtual bool running() const = 0;

    // Asks the command to end, as a stop does. A child process is asked through the run's
    // converters all at once; work that the program does itself is asked here.
    virtual void askToEnd() {}
};

// Where a run's converter processes come from, and how they are ended all at once: a stop asks
// every converter of the run to end and kills those that do not, and a file converted on its
// own ends a stale converter of an earlier run before it starts.
class ConverterProcesses {
public:
    virtual ~ConverterProcesses() = default;

    // The program every command of the run starts; the stages put it first on their commands.
    virtual const std::string& programPath() const = 0;

    // A process for one command. With waitsForStrays the command counts as running while any
    // converter started through the program path runs, a stale one of an earlier run too;
    // without, only while its own process runs, so that files side by side do not wait for
    // each other.
    virtual std::unique_ptr<ConverterProcess> make(bool waitsForStrays) = 0;

    // Asks every converter to end, as a stop does first; nothing is waited for.
    virtual void askAllToEnd() = 0;

    // Ends every converter at once; nothing is waited for.
    virtual void endAll() = 0;

    // Whether any converter started through the program path still runs.
    virtual bool anyRunning() const = 0;
};

} // namespace sonvark::engine
