#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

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

// Restores what the child should see of signals: no blocked signals and the default action
// for those a GUI program commonly ignores (an ignored SIGPIPE would otherwise be inherited).
bool prepareAttributes(posix_spawnattr_t& attributes) {
    if (posix_spawnattr_init(&attributes) != 0) {
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    return true;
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writeFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, writeFd, STDERR_FILENO);

    posix_spawnattr_t attributes;
    const bool haveAttributes = prepareAttributes(attributes);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    const std::string& program = arguments.front();
    const bool searchPath = program.find('/') == std::string::npos;
    const int result =
        searchPath ? posix_spawnp(&pid, program.c_str(), &actions,
                                  haveAttributes ? &attributes : nullptr, argv.data(), environ)
                   : posix_spawn(&pid, program.c_str(), &actions,
                                 haveAttributes ? &attributes : nullptr, argv.data(), environ);

    posix_spawn_file_actions_destroy(&actions);
    if (haveAttributes) {
        posix_spawnattr_destroy(&attributes);
    }
    // The child holds the only write end from now on, so the pipe reports its end when the
    // child (and anything it started) has closed it.
    close(writeFd);

    if (result != 0) {
        close(readFd);
        return StartError{StartError::Kind::NotFound, {result}};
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
