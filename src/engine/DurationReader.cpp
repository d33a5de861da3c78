/*
 * Finds a file's total duration in a probe's text output: read splits arriving pieces into whole
 * lines, finish reads the unfinished last one, and the first line whose text after "Duration: "
 * parses sets the shared seconds, which begin does not reset.
 */
#include "engine/DurationReader.h"

#include "engine/TimeText.h"

namespace sonvark::engine {

namespace {
constexpr std::string_view kDurationMarker = "Duration: ";
} // namespace

std::optional<std::int32_t> durationInLine(std::string_view line) {
    // A marked text that does not parse falls through to the next one on the same line.
    for (const std::string_view text : markedTexts(line, kDurationMarker)) {
        if (const auto seconds = readTimeText(text)) {
            return seconds;
        }
    }
    return std::nullopt;
}

DurationReader::DurationReader(Host& host, std::int32_t& totalSeconds)
    : host_(host), totalSeconds_(totalSeconds) {}

void DurationReader::begin() {
    lines_.clear();
}

void DurationReader::read(std::string_view piece) {
    for (const std::string& line : lines_.add(piece)) {
        readLine(line);
    }
}

void DurationReader::finish() {
    if (const auto rest = lines_.takeRest()) {
        readLine(*rest);
    }
}

void DurationReader::readLine(std::string_view line) {
    // Once a duration is known, the rest of the probe's text is not looked at.
    if (totalSeconds_ != 0) {
        return;
    }
    if (const auto seconds = durationInLine(line)) {
        totalSeconds_ = *seconds;
    }
    host_.processEvents();
}

} // namespace sonvark::engine
