/*
 * Moves with rename, which replaces an existing target in one step and fails, returning errno,
 * across file systems.
 */
#include "platform/MoveIntoPlace.h"

#include <cerrno>
#include <cstdio>

namespace sonvark::platform {

Done moveIntoPlace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return SystemError{errno};
    }
    return {};
}

} // namespace sonvark::platform
