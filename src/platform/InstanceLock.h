#pragma once

#include <optional>
#include <string>

namespace sonvark::platform {

// Keeps a second copy of the program from running: the first copy holds an exclusive lock on
// a lock file for as long as it lives. The system drops the lock when the process ends in any
// way, so a crash never leaves a stale lock behind.
class InstanceLock {
public:
    enum class [[nodiscard]] Result{
        Acquired,      // this copy is the only one
        HeldByAnother, // another copy runs
        Unavailable,   // the lock file cannot be opened, so nothing can be told
    };

    struct Attempt;

    // The lock, or nothing when another holder has it or the lock file cannot be opened.
    [[nodiscard]] static std::optional<InstanceLock> acquire(const std::string& lockFilePath);

    // Like acquire, and says why there is no lock.
    [[nodiscard]] static Attempt tryAcquire(const std::string& lockFilePath);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : fd_(fd) {}
    void release();

    int fd_ = -1;
};

struct [[nodiscard]] InstanceLock::Attempt {
    std::optional<InstanceLock> lock;
    Result result;
};

// $XDG_RUNTIME_DIR/sonvark.lock when the per-user runtime folder exists, otherwise
// <temporary folder>/sonvark-<user id>.lock. Never inside the staging folder, which start-up
// deletes.
std::string defaultInstanceLockPath();

} // namespace sonvark::platform
