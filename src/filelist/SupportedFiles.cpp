#include "filelist/SupportedFiles.h"

namespace sonvark::filelist {

namespace {

std::string pattern(const MediaKind& kind) {
    return "*." + std::string(kind.extension);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string mediaFilter() {
    // The first filter is the one the dialog starts with and holds the pattern of every pair
    // that follows, the last one's "*.*" too: FFmpeg reads far more than the sixteen named
    // kinds, and an M4A file must not stay hidden until the user changes the filter.
    std::string all;
    std::string pairs;
    for (const auto& kind : kMediaKinds) {
        all += pattern(kind) + ";";
        pairs += "|" + std::string(kind.description) + "(" + pattern(kind) + ")|" + pattern(kind);
    }
    return std::string(kAllSupportedFiles) + "|" + all + "*.*" + pairs +
           "|All Media Formats(*.*)|*.*";
}

bool hasSupportedExtension(std::string_view name) {
    // Blanks after the extension are no part of it, as the list's Format column reads it.
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) {
        return false;
    }
    std::string extension(name.substr(dot + 1));
    for (char& c : extension) {
        c = lower(c);
    }
    for (const auto& kind : kMediaKinds) {
        if (kind.extension == extension) {
            return true;
        }
    }
    return false;
}

} // namespace sonvark::filelist
