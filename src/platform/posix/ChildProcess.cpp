#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace sonvark::platform {

namespace {

ExitStatus toExitStatus(int status) {
    if (WIFSIGNALED(status)) {
        return {ExitStatus::Kind::Signalled, WTERMSIG(status)};
    }
    return {ExitStatus::Kind::Exited, WEXITSTATUS(status)};
}

// Moves a descriptor above the three standard ones, so that the child's dup2 onto 1 and 2
// always produces fresh descriptors without the close-on-exec flag.
int aboveStandardDescriptors(int fd) {
    if (fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    close(fd);
    return moved;
}

// What the child sets up between fork and exec. Only calls that are safe in the child of a
// program with several threads are made here: no allocation, no locks.
struct ChildSetup {
    pid_t parent; // the starting process, recorded before the fork
    int writeFd;  // the output pipe's writing end
    int errorFd;  // where a failed exec reports its errno
    const char* program;
    char* const* argv;
    bool searchPath;
};

[[noreturn]] void failInChild(int errorFd, int error) {
    ssize_t written;
    do {
        written = ::write(errorFd, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
    ::_exit(127);
}

[[noreturn]] void becomeChild(const ChildSetup& setup) {
    // The converter is ended by the kernel when its parent goes, whatever ends the parent (a
    // crash or SIGKILL included), so that no converter runs on writing pieces nobody waits for.
    // A parent that died before this call was made is caught by its pid: the child has been
    // handed to another process by then.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        failInChild(setup.errorFd, errno);
    }
    if (::getppid() != setup.parent) {
        ::_exit(127);
    }
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(setup.writeFd, STDOUT_FILENO) < 0 ||
        ::dup2(setup.writeFd, STDERR_FILENO) < 0) {
        failInChild(setup.errorFd, errno);
    }
    // No blocked signals, and the default action for those a program in front commonly
    // ignores or catches: an ignored SIGPIPE would otherwise be inherited across exec.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM}) {
        ::sigaction(signal, &standard, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (setup.searchPath) {
        ::execvp(setup.program, setup.argv);
    } else {
        ::execv(setup.program, setup.argv);
    }
    failInChild(setup.errorFd, errno);
}

// The errno a failed exec wrote into the error pipe, or 0 once the pipe closes without one
// (the exec worked and closed the child's end).
int execError(int errorFd) {
    int error = 0;
    ssize_t got;
    do {
        got = ::read(errorFd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

} // namespace

Result<ChildProcess, StartError> ChildProcess::start(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) {
        return StartError{StartError::Kind::NotFound, {ENOENT}};
    }

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return StartError{StartError::Kind::PipeFailed, {errno}};
    }
    int readFd = aboveStandardDescriptors(fds[0]);
    int writeFd = aboveStandardDescriptors(fds[1]);
    if (readFd < 0 || writeFd < 0) {
        const int error = errno;
        if (readFd >= 0) {
            close(readFd);
        }
        if (writeFd >= 0) {
            close(writeFd);
        }
        return StartError{StartError::Kind::PipeFailed, {error}};
    }
    // Only the parent's end is non-blocking; the child writes as any console program does.
    fcntl(readFd, F_SETFL, fcntl(readFd, F_GETFL) | O_NONBLOCK);

    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) == 0) {
        errorPipe[0] = aboveStandardDescriptors(errorPipe[0]);
        errorPipe[1] = aboveStandardDescriptors(errorPipe[1]);
    } else {
        errorPipe[0] = errorPipe[1] = -1;
    }
    if (errorPipe[0] < 0 || errorPipe[1] < 0) {
        const int error = errno;
        for (const int fd : {readFd, writeFd, errorPipe[0], errorPipe[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return StartError{StartError::Kind::PipeFailed, {error}};
    }

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const std::string& program = arguments.front();
    const ChildSetup setup{::getpid(),      writeFd,     errorPipe[1],
                           program.c_str(), argv.data(), program.find('/') == std::string::npos};

    const pid_t pid = ::fork();
    if (pid == 0) {
        becomeChild(setup);
    }
    const int forkError = errno;
    // The child holds the only write ends from now on, so the output pipe reports its end
    // when the child (and anything it started) has closed it, and the error pipe when the
    // exec has happened.
    close(writeFd);
    close(errorPipe[1]);
    if (pid < 0) {
        close(errorPipe[0]);
        close(readFd);
        return StartError{StartError::Kind::PipeFailed, {forkError}};
    }
    const int error = execError(errorPipe[0]);
    close(errorPipe[0]);
    if (error != 0) {
        close(readFd);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return StartError{error == E2BIG ? StartError::Kind::TooLong : StartError::Kind::NotFound,
                          {error}};
    }
    return ChildProcess(pid, readFd);
}

ChildProcess::ChildProcess(pid_t pid, int readFd) : pid_(pid), readFd_(readFd) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), readFd_(other.readFd_), exitStatus_(other.exitStatus_),
      reapError_(other.reapError_) {
    other.pid_ = -1;
    other.readFd_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        readFd_ = other.readFd_;
        exitStatus_ = other.exitStatus_;
        reapError_ = other.reapError_;
        other.pid_ = -1;
        other.readFd_ = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    release();
}

void ChildProcess::release() {
    if (readFd_ >= 0) {
        close(readFd_);
        readFd_ = -1;
    }
    if (pid_ > 0 && !reaped() && !tryReap()) {
        // The program still runs and is left running. A small detached thread waits for it,
        // so that it does not remain a zombie once it ends; the thread holds nothing else.
        const pid_t pid = pid_;
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    pid_ = -1;
}

Result<size_t> ChildProcess::bytesWaiting() const {
    if (readFd_ < 0) {
        return SystemError{EBADF};
    }
    int count = 0;
    if (ioctl(readFd_, FIONREAD, &count) != 0) {
        return SystemError{errno};
    }
    if (count < 0) {
        return SystemError{EIO};
    }
    return static_cast<size_t>(count);
}

ReadResult ChildProcess::read(size_t maxBytes) {
    if (readFd_ < 0) {
        return {ReadResult::Kind::Failed, {}, {EBADF}};
    }
    std::string buffer(maxBytes, '\0');
    ssize_t got;
    do {
        got = ::read(readFd_, buffer.data(), maxBytes);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return {ReadResult::Kind::Nothing, {}, {}};
        }
        return {ReadResult::Kind::Failed, {}, {errno}};
    }
    if (got == 0) {
        return {ReadResult::Kind::EndOfFile, {}, {}};
    }
    buffer.resize(static_cast<size_t>(got));
    return {ReadResult::Kind::Data, std::move(buffer), {}};
}

bool ChildProcess::tryReap() {
    if (reaped()) {
        return true;
    }
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    pid_t result;
    do {
        result = waitpid(pid_, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == pid_) {
        exitStatus_ = toExitStatus(status);
        return true;
    }
    if (result < 0) {
        // ECHILD: someone else collected it. It is gone either way.
        reapError_ = errno;
        return true;
    }
    return false;
}

Result<ExitStatus> ChildProcess::waitForExit() {
    if (!reaped() && pid_ > 0) {
        int status = 0;
        pid_t result;
        do {
            result = waitpid(pid_, &status, 0);
        } while (result < 0 && errno == EINTR);
        if (result == pid_) {
            exitStatus_ = toExitStatus(status);
        } else {
            reapError_ = result < 0 ? errno : ECHILD;
        }
    }
    if (exitStatus_) {
        return *exitStatus_;
    }
    return SystemError{reapError_ != 0 ? reapError_ : ECHILD};
}

} // namespace sonvark::platform
