/*
 * Creates a file that must not exist yet and fills it, telling a taken name apart from other
 * failures.
 */
#include "platform/NewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sonvark::platform {

Result<NewFile> createNewFile(const std::string& path, std::string_view bytes) {
    // O_EXCL makes creation fail with EEXIST when anything has the name, even a dangling link, and
    // that is reported as NameTaken.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) {
            return NewFile::NameTaken;
        }
        return SystemError{errno};
    }
    int error = 0;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write that stores no bytes would loop forever, so it ends the loop as EIO.
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(path.c_str());
        return SystemError{error};
    }
    return NewFile::Created;
}

} // namespace sonvark::platform
