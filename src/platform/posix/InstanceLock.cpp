#include "platform/InstanceLock.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sonvark::platform {

InstanceLock::Attempt InstanceLock::tryAcquire(const std::string& lockFilePath) {
    // O_NOFOLLOW: a link planted at the lock's name must not make us create or lock a file
    // somewhere else. The file is never removed: removing it while another copy opens it
    // would let two copies each lock a different file.
    const int fd = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return {std::nullopt, Result::Unavailable};
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(fd);
        return {std::nullopt, error == EWOULDBLOCK ? Result::HeldByAnother : Result::Unavailable};
    }
    return {InstanceLock(fd), Result::Acquired};
}

void InstanceLock::release() {
    if (fd_ >= 0) {
        // Closing the only descriptor of the open file drops its lock.
        ::close(fd_);
        fd_ = -1;
    }
}

std::string defaultInstanceLockPath() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && runtime[0] == '/' && isDirectory(runtime)) {
        return joinPath(runtime, "sonvark.lock");
    }
    return joinPath(temporaryFolder(), "sonvark-" + std::to_string(::getuid()) + ".lock");
}

} // namespace sonvark::platform
