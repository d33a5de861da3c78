#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <variant>
#include <vector>

namespace sonvark::platform {

// Why a child could not be started.
struct [[nodiscard]] StartError {
    enum class Kind {
        PipeFailed, // the output pipe could not be made; systemError is errno
        NotFound,   // the program is missing or cannot be executed; systemError is errno
    };
    Kind kind;
    int systemError = 0;
};

// How a child ended.
struct [[nodiscard]] ExitStatus {
    enum class Kind { Exited, Signalled };
    Kind kind;
    int value = 0; // the exit code, or the number of the signal that ended it
};

// What one non-blocking read of the output pipe gave.
struct [[nodiscard]] ReadResult {
    enum class Kind {
        Data,      // bytes holds what was read
        Nothing,   // no byte was waiting
        EndOfFile, // every writer has closed the pipe
        Failed,    // the read failed; systemError is errno
    };
    Kind kind;
    std::string bytes;
    int systemError = 0;
};

// A console program started from an argument vector, never through a shell. Its standard
// output and standard error both go into one pipe that the parent reads without blocking; its
// standard input is /dev/null.
//
// Ending the object does not end the program: a converter that still runs when Sonvark closes
// is left to finish. The object does reap it, though, so that no finished child lingers as a
// zombie in the process list.
class ChildProcess {
public:
    // arguments[0] names the program: a path when it holds a "/", otherwise it is looked up
    // in PATH.
    [[nodiscard]] static std::variant<ChildProcess, StartError>
    start(const std::vector<std::string>& arguments);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // How many bytes wait in the pipe; nothing when the system could not tell.
    [[nodiscard]] std::optional<size_t> bytesWaiting() const;

    // Reads at most maxBytes without blocking.
    [[nodiscard]] ReadResult read(size_t maxBytes);

    // Collects the child's exit status if it has ended. True once the child has been reaped;
    // from then on it is gone from the process list and its status is kept.
    [[nodiscard]] bool tryReap();

    // Blocks until the child has ended and returns its status. Meant for tools and tests that
    // do not have to keep a window responsive.
    [[nodiscard]] std::optional<ExitStatus> waitForExit();

    [[nodiscard]] bool reaped() const { return exitStatus_.has_value() || reapFailed_; }
    [[nodiscard]] const std::optional<ExitStatus>& exitStatus() const { return exitStatus_; }

private:
    ChildProcess(pid_t pid, int readFd);
    void release();

    pid_t pid_ = -1;
    int readFd_ = -1;
    std::optional<ExitStatus> exitStatus_;
    bool reapFailed_ = false; // waitpid no longer knows the child; nothing is left to wait for
};

} // namespace sonvark::platform
