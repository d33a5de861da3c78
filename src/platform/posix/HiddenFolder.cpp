/*
 * Hidden folders on POSIX, where a leading dot in the name is what hides an entry, so making one
 * is plain folder creation.
 */
#include "platform/HiddenFolder.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <unistd.h>

namespace sonvark::platform {

bool leadingDotHidesNames() {
    return true;
}

Done createHiddenFolder(const std::string& path) {
    return createFolder(path);
}

Done removeEmptyFolder(const std::string& path) {
    if (::rmdir(path.c_str()) != 0) {
        return SystemError{errno};
    }
    return {};
}

} // namespace sonvark::platform
