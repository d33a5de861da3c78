#include "engine/ffmpeg/ConverterLists.h"

#include <vector>

namespace sonvark::engine {

namespace {

constexpr std::string_view kSpace = " \t\r\n";

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    size_t start = line.find_first_not_of(kSpace);
    while (start != std::string_view::npos) {
        const size_t end = line.find_first_of(kSpace, start);
        found.push_back(line.substr(start, end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kSpace, end);
    }
    return found;
}

// The flags column has six places, each a letter or a dot; the first tells the kind of
// encoder, "A" for audio.
bool isAudioFlags(std::string_view flags) {
    if (flags.size() != 6 || flags.front() != 'A') {
        return false;
    }
    for (const char c : flags.substr(1)) {
        if (c != '.' && (c < 'A' || c > 'Z')) {
            return false;
        }
    }
    return true;
}

bool isAmrNbEncoderLine(std::string_view line) {
    const std::vector<std::string_view> parts = words(line);
    // A legend line ("A..... = Audio") has "=" where an encoder line has its name.
    if (parts.size() < 2 || !isAudioFlags(parts[0]) || parts[1] == "=") {
        return false;
    }
    if (parts[1] == "libopencore_amrnb" || parts[1] == "amr_nb") {
        return true;
    }
    std::string_view rest = line.substr(0, line.find_last_not_of(kSpace) + 1);
    return rest.ends_with("(codec amr_nb)");
}

// The filter flags column has three places, each a letter or a dot ("TSC", "..C"); the kinds
// of a filter's inputs and outputs come next, with an arrow between them ("A->N", "|->A").
bool isFilterLine(const std::vector<std::string_view>& parts) {
    if (parts.size() < 3 || parts[0].size() != 3 || parts[2].find("->") == std::string_view::npos) {
        return false;
    }
    for (const char c : parts[0]) {
        if (c != '.' && (c < 'A' || c > 'Z')) {
            return false;
        }
    }
    return true;
}

// Whether any line of the list holds.
template <typename LineTest> bool anyLine(std::string_view list, LineTest holds) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (holds(list.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

bool listsAmrNbEncoder(std::string_view encoderList) {
    return anyLine(encoderList, isAmrNbEncoderLine);
}

bool listsFilter(std::string_view filterList, std::string_view name) {
    return anyLine(filterList, [name](std::string_view line) {
        const std::vector<std::string_view> parts = words(line);
        return isFilterLine(parts) && parts[1] == name;
    });
}

} // namespace sonvark::engine
