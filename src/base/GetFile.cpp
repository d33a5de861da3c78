/*
 * Splits "/"-separated paths into their last name and that name's base.
 */
#include "base/GetFile.h"

namespace sonvark {

std::string getFileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string getBaseName(const std::string& path) {
    const std::string name = getFileName(path);
    const size_t dot = name.rfind('.');
    // "a.b.mp3" gives "a.b"; a dot at 0 keeps ".profile" whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace sonvark
