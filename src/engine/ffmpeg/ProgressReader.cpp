#include "engine/ffmpeg/ProgressReader.h"

#include "engine/ProgressCaption.h"
#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/TimeText.h"
#include "settings/TypedChoices.h"

#include <algorithm>

namespace sonvark::engine {

namespace {
constexpr std::string_view kTimeMarker = "time=";
} // namespace

ProgressReader::ProgressReader(const settings::OptionValues& options, std::int32_t& totalSeconds)
    : options_(options), totalSeconds_(totalSeconds) {}

void ProgressReader::begin(std::int32_t offsetSeconds, std::optional<std::int32_t> lengthSeconds) {
    lines_.clear();
    offsetSeconds_ = offsetSeconds;
    lengthSeconds_ = lengthSeconds;
}

std::int32_t ProgressReader::inFile(std::int32_t time) const {
    if (offsetSeconds_ == 0 && !lengthSeconds_) {
        return time;
    }
    // A piece's encoder may print a little past the piece's length (its last frame) or a little
    // before its start; neither may move the bar beyond the next piece's start or back before
    // this one's.
    time = std::max(time, 0);
    if (lengthSeconds_) {
        time = std::min(time, *lengthSeconds_);
    }
    return offsetSeconds_ + time;
}

std::optional<Progress> ProgressReader::read(std::string_view piece) {
    position_.reset();
    for (const std::string& line : lines_.add(piece)) {
        readLine(line);
    }
    // Several progress lines in one piece: only the latest is shown.
    return latest();
}

std::optional<Progress> ProgressReader::finish() {
    position_.reset();
    if (const auto rest = lines_.takeRest()) {
        readLine(*rest);
    }
    return latest();
}

std::optional<Progress> ProgressReader::latest() const {
    if (!position_) {
        return std::nullopt;
    }
    return progressAt(*position_);
}

void ProgressReader::readLine(std::string_view line) {
    if (totalSeconds_ == 0) {
        if (settings::isOn(options_.musicCutter)) {
            totalSeconds_ = options_.cutterDuration;
        } else if (const auto seconds = durationInLine(line)) {
            totalSeconds_ = *seconds;
        }
    }
    if (echoesAName(line)) {
        return;
    }
    const auto times = markedTexts(line, kTimeMarker);
    if (times.empty()) {
        return;
    }
    // The converter writes "time=N/A" before it knows a position; such a line says nothing
    // about the progress, so the bar is left as it is rather than dropped to 0%.
    const std::string_view latest = times.back();
    if (latest.starts_with("N/A")) {
        return;
    }
    position_ = inFile(readTimeText(latest).value_or(0));
}

Progress ProgressReader::progressAt(std::int32_t position) const {
    if (totalSeconds_ <= 0 || position >= totalSeconds_) {
        return {1.0, "100%"};
    }
    // A position before the start (the converter prints small negative times at first)
    // counts as the start.
    const double ratio =
        position > 0 ? static_cast<double>(position) / static_cast<double>(totalSeconds_) : 0.0;
    return {ratio, progressCaption(ratio * 100)};
}

} // namespace sonvark::engine
