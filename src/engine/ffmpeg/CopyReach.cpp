#include "engine/ffmpeg/CopyReach.h"

#include "engine/ffmpeg/TimeText.h"

#include <string>

namespace sonvark::engine {

namespace {

// The last position the converter printed, and whether it stands on its final progress line.
struct ReportedTime {
    std::optional<std::int64_t> milliseconds;
    bool final = false;
};

// Reads the positions ("time=") of the converter's progress lines. Those it overwrites end
// with a carriage return alone; the final one ends with a new line (which Windows writes as a
// carriage return and a new line). A name it echoes is no position, even when it holds "time=".
ReportedTime lastReportedTime(std::string_view output) {
    ReportedTime reported;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = output.find_first_of("\r\n", start);
        const std::string_view line = output.substr(start, end - start);
        if (!echoesAName(line)) {
            for (const std::string_view time : markedTexts(line, "time=")) {
                if (const auto milliseconds = readTimeMilliseconds(time)) {
                    reported.milliseconds = *milliseconds;
                    reported.final = end != std::string_view::npos &&
                                     (output[end] == '\n' || output.substr(end, 2) == "\r\n");
                }
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return reported;
}

} // namespace

std::optional<std::int64_t> finalReportedTime(std::string_view output) {
    const ReportedTime reported = lastReportedTime(output);
    return reported.final ? reported.milliseconds : std::nullopt;
}

std::optional<size_t> firstPieceNotReached(std::string_view output,
                                           const std::vector<PieceSpan>& plan, size_t first,
                                           size_t count) {
    if (first >= plan.size()) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> reached = lastReportedTime(output).milliseconds;
    if (!reached) {
        return std::nullopt;
    }
    const std::int64_t spanStart = plan[first].startMilliseconds;
    for (size_t index = first; index < plan.size() && index < first + count; ++index) {
        if (plan[index].startMilliseconds - spanStart >= *reached) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace sonvark::engine
