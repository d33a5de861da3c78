#include "engine/ffmpeg/CopyReach.h"

#include "engine/ffmpeg/ConsoleLines.h"
#include "engine/ffmpeg/TimeText.h"

#include <string>

namespace sonvark::engine {

std::optional<size_t> firstPieceNotReached(std::string_view output,
                                           const std::vector<PieceSpan>& plan, size_t first,
                                           size_t count) {
    if (first >= plan.size()) {
        return std::nullopt;
    }
    ConsoleLines lines;
    std::vector<std::string> all = lines.add(output);
    if (auto rest = lines.takeRest()) {
        all.push_back(std::move(*rest));
    }
    std::optional<std::int64_t> reached;
    for (const std::string& line : all) {
        if (echoesAName(line)) {
            continue;
        }
        for (const std::string_view time : markedTexts(line, "time=")) {
            if (const auto milliseconds = readTimeMilliseconds(time)) {
                reached = *milliseconds;
            }
        }
    }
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
