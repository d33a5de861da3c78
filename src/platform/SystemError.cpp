/*
 * Turns a stored system error code into its message text.
 */
#include "platform/FileSystem.h"
#include "platform/Result.h"

namespace sonvark::platform {

std::string SystemError::text() const {
    return systemErrorText(code);
}

} // namespace sonvark::platform
