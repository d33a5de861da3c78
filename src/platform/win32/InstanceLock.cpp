#include "platform/InstanceLock.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <windows.h>

namespace sonvark::platform {

namespace {

// The mutex's name, made from the lock's path: a path cannot be a name (it holds "\", and may be
// longer than a name may be), so it is hashed. The name lives in the session's own namespace,
// as a second copy started in another session may run beside this one.
std::wstring mutexName(const std::string& lockFilePath) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : lockFilePath) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\Sonvark-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

// The lock is a named mutex that the first copy holds open; the system drops it when the last
// handle goes, whichever way the process ends. No file is made for it.
InstanceLock::Attempt InstanceLock::tryAcquire(const std::string& lockFilePath) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName(lockFilePath).c_str());
    if (mutex == nullptr) {
        return {std::nullopt, Result::Unavailable};
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return {std::nullopt, Result::HeldByAnother};
    }
    // The handle is kept in the int field that holds a descriptor on POSIX; Windows keeps only
    // a handle's low 32 bits significant.
    return {InstanceLock(HandleToLong(mutex)), Result::Acquired};
}

void InstanceLock::release() {
    if (fd_ != -1) {
        CloseHandle(LongToHandle(fd_));
        fd_ = -1;
    }
}

std::string defaultInstanceLockPath() {
    return joinPath(temporaryFolder(), "Sonvark.lock");
}

} // namespace sonvark::platform
