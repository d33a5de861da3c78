#include "engine/ffmpeg/LastErrorLine.h"

#include "base/PlainText.h"

namespace sonvark::engine {

namespace {

// Progress lines, and the statistics line the converter prints when it closes its output even
// after a failure ("video:0kB audio:727kB ... muxing overhead: unknown"); neither says why.
bool isProgressLine(std::string_view line) {
    return line.find("time=") != std::string_view::npos || line.starts_with("size=") ||
           line.starts_with("frame=") ||
           (line.starts_with("video:") && line.find(" audio:") != std::string_view::npos);
}

// FFmpeg closes a failed run with generic lines ("Conversion failed!", or a step name ending
// in " --") after the line that names the cause; the user needs the cause.
bool isGenericClosingLine(std::string_view line) {
    return line == "Conversion failed!" || line.ends_with(" --") || line.ends_with("--") ||
           (line.starts_with("Last message repeated ") && line.ends_with(" times"));
}

// System errors that are the cause of everything the converter prints after them: once the
// disk is full, its later lines blame "Invalid argument" and the like.
constexpr std::string_view kRootCauses[] = {
    "No space left on device", "Disk quota exceeded", "File too large",
    "Read-only file system",   "Permission denied",   "Input/output error",
};

// The first line that names one of those causes, if any.
std::string_view firstRootCauseLine(std::string_view consoleText) {
    size_t start = 0;
    while (start < consoleText.size()) {
        size_t end = consoleText.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = consoleText.size();
        }
        const std::string_view line = trimmed(consoleText.substr(start, end - start));
        for (const std::string_view cause : kRootCauses) {
            if (line.ends_with(cause) && !isProgressLine(line)) {
                return line;
            }
        }
        start = end + 1;
    }
    return {};
}

} // namespace

bool outputCannotTakeMore(std::string_view reason) {
    for (const std::string_view cause :
         {"No space left on device", "Disk quota exceeded", "Read-only file system"}) {
        if (reason.ends_with(cause)) {
            return true;
        }
    }
    return false;
}

std::string lastErrorLine(std::string_view consoleText) {
    if (const std::string_view cause = firstRootCauseLine(consoleText); !cause.empty()) {
        return std::string(cause);
    }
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
