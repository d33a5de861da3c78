#pragma once

#include "platform/Result.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace sonvark::platform {

// Why a child could not be started. The kind stays beside the system's error because the two
// failures are told apart to the user: a missing converter is not a broken system.
struct [[nodiscard]] StartError {
    enum class Kind {
        PipeFailed, // the output pipe could not be made
        NotFound,   // the program is missing or cannot be executed
        TooLong,    // the arguments are more than the system takes for one program
    };
    Kind kind;
    SystemError cause;

    bool operator==(const StartError&) const = default;
};

// How a child ended.
struct [[nodiscard]] ExitStatus {
    enum class Kind { Exited, Signalled };
    Kind kind;
    int value = 0; // the exit code, or the number of the signal that ended it
};

// What one non-blocking read of the output pipe gave. Its kind says more than "worked or
// failed": an empty pipe and a closed one call for different steps.
struct [[nodiscard]] ReadResult {
    enum class Kind {
        Data,      // bytes holds what was read
        Nothing,   // no byte was waiting
        EndOfFile, // every writer has closed the pipe
        Failed,    // the read failed; error says why
    };
    Kind kind;
    std::string bytes;
    SystemError error;
};

// A console program started from an argument vector, never through a shell. Its standard
// output and standard error both go into one pipe that the parent reads without blocking; its
// standard input is empty (/dev/null, NUL on Windows).
//
// The child ends with the program that started it, however that program ends (a crash or a
// kill included): on Linux the kernel sends it SIGKILL when the thread that started it ends,
// so children are started from the thread that lives as long as the program; on Windows it
// belongs to a job object that kills it when the program's last handle to the job closes.
// A converter left running would write on into a piece that nobody finishes or removes.
//
// Ending the object alone does not end the program: it is left to finish while Sonvark runs.
// The object does reap it, though, so that no finished child lingers as a zombie in the
// process list.
class ChildProcess {
public:
    // arguments[0] names the program: a path when it holds a "/", otherwise it is looked up
    // in PATH. On Windows a path whose file name has no extension names its ".exe", and the
    // arguments reach the child through windowsCommandLine.
    static Result<ChildProcess, StartError> start(const std::vector<std::string>& arguments);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // How many bytes wait in the pipe, or why the system could not tell.
    Result<size_t> bytesWaiting() const;

    // Reads at most maxBytes without blocking.
    [[nodiscard]] ReadResult read(size_t maxBytes);

    // Collects the child's exit status if it has ended. True once the child has been reaped;
    // from then on it is gone from the process list and its status is kept.
    [[nodiscard]] bool tryReap();

    // Blocks until the child has ended and returns its status, or why it cannot be had (the
    // child was collected elsewhere). Meant for tools and tests that do not have to keep a
    // window responsive.
    Result<ExitStatus> waitForExit();

    [[nodiscard]] bool reaped() const { return exitStatus_.has_value() || reapError_ != 0; }
    [[nodiscard]] const std::optional<ExitStatus>& exitStatus() const { return exitStatus_; }

private:
    ChildProcess(pid_t pid, int readFd);
    void release();

    pid_t pid_ = -1;
    int readFd_ = -1;
    std::optional<ExitStatus> exitStatus_;
    int reapError_ = 0; // the system no longer knows the child; nothing is left to wait for
    // Windows only: the process handle that waits and exit codes go through. The Windows
    // layer keeps its handles in these int fields (the system keeps only a handle's low 32
    // bits significant).
    int processHandle_ = 0;
};

} // namespace sonvark::platform
