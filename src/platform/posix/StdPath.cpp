/*
 * Converts between the program's string paths and std::filesystem paths by direct construction and
 * string().
 */
#include "platform/StdPath.h"

namespace sonvark::platform {

std::filesystem::path stdPath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string fromStdPath(const std::filesystem::path& path) {
    return path.string();
}

} // namespace sonvark::platform
