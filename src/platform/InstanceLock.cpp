#include "platform/InstanceLock.h"

namespace sonvark::platform {

// Owning the lock is the same on every system: one value (a descriptor, or a handle kept in the
// same field) that a move hands on and that release() gives back; only taking and giving back
// the lock differ, and those live with each system's own part.

std::optional<InstanceLock> InstanceLock::acquire(const std::string& lockFilePath) {
    return tryAcquire(lockFilePath).lock;
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    release();
}

} // namespace sonvark::platform
