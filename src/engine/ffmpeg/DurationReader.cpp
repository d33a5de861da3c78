#include "engine/ffmpeg/DurationReader.h"

#include "engine/ffmpeg/TimeText.h"

namespace sonvark::engine {

namespace {
constexpr std::string_view kDurationMarker = "Duration: ";
} // namespace

namespace {

std::optional<std::string_view> durationText(std::string_view line) {
    // The converter echoes the input's name in its header, and a name may itself hold
    // "Duration: " (even after a line break). Only the converter's own line counts: it starts
    // with the marker after its indentation and quotes nothing.
    if (echoesAName(line)) {
        return std::nullopt;
    }
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start).find(kDurationMarker) != 0) {
        return std::nullopt;
    }
    // The first marked text is the one at the start of the line.
    return markedTexts(line.substr(start), kDurationMarker).front();
}

} // namespace

std::optional<std::int32_t> durationInLine(std::string_view line) {
    const auto text = durationText(line);
    return text ? readTimeText(*text) : std::nullopt;
}

std::optional<std::int64_t> durationMillisecondsInLine(std::string_view line) {
    const auto text = durationText(line);
    return text ? readTimeMilliseconds(*text) : std::nullopt;
}

DurationReader::DurationReader(std::int32_t& totalSeconds) : totalSeconds_(totalSeconds) {}

void DurationReader::begin() {
    lines_.clear();
    milliseconds_.reset();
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

void DurationReader::take(const MediaFacts& facts) {
    if (facts.durationSeconds && facts.durationMilliseconds) {
        totalSeconds_ = *facts.durationSeconds;
        milliseconds_ = facts.durationMilliseconds;
    }
}

void DurationReader::readLine(std::string_view line) {
    // Once a duration is known, the rest of the probe's text is not looked at.
    if (totalSeconds_ != 0) {
        return;
    }
    if (const auto seconds = durationInLine(line)) {
        totalSeconds_ = *seconds;
        milliseconds_ = durationMillisecondsInLine(line);
    }
}

} // namespace sonvark::engine
