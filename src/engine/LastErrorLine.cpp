#include "engine/LastErrorLine.h"

namespace sonvark::engine {

namespace {

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool isProgressLine(std::string_view line) {
    return line.find("time=") != std::string_view::npos || line.starts_with("size=") ||
           line.starts_with("frame=");
}

// FFmpeg closes a failed run with generic lines ("Conversion failed!", or a step name ending
// in " --") after the line that names the cause; the user needs the cause.
bool isGenericClosingLine(std::string_view line) {
    return line == "Conversion failed!" || line.ends_with(" --") || line.ends_with("--");
}

} // namespace

std::string lastErrorLine(std::string_view consoleText) {
    std::string generic;
    size_t end = consoleText.size();
    while (end > 0) {
        const size_t start = consoleText.find_last_of("\r\n", end - 1);
        const size_t from = start == std::string_view::npos ? 0 : start + 1;
        const std::string_view line = trimmed(consoleText.substr(from, end - from));
        if (!line.empty() && !isProgressLine(line)) {
            if (!isGenericClosingLine(line)) {
                return std::string(line);
            }
            if (generic.empty()) {
                generic = std::string(line);
            }
        }
        if (start == std::string_view::npos) {
            break;
        }
        end = start;
    }
    return generic;
}

} // namespace sonvark::engine
