/*
 * Converts between the program's UTF-8 paths and std::filesystem paths through wide text, turning
 * backslashes into forward slashes on the way back.
 */
#include "platform/StdPath.h"
#include "platform/win32/WideText.h"

namespace sonvark::platform {

std::filesystem::path stdPath(const std::string& path) {
    return std::filesystem::path(win32::wide(path));
}

std::string fromStdPath(const std::filesystem::path& path) {
    std::string text = win32::utf8(path.native());
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

} // namespace sonvark::platform
