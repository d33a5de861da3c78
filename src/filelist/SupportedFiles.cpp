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
    // that follows but the last: it shows the supported files and nothing else. Other files
    // FFmpeg may read (an M4A file) are one filter away, under the last one, which shows every
    // file.
    std::string all;
    std::string pairs;
    for (const auto& kind : kMediaKinds) {
        all += pattern(kind) + ";";
        pairs += "|" + std::string(kind.description) + "(" + pattern(kind) + ")|" + pattern(kind);
    }
    all.pop_back();
    return std::string(kAllSupportedFiles) + "|" + all + pairs + "|All Media Formats(*.*)|*.*";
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
