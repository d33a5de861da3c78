#include "engine/ffmpeg/PauseSearch.h"

#include "base/NumberText.h"
#include "base/PlainText.h"
#include "engine/ffmpeg/ConsoleLines.h"
#include "engine/ffmpeg/TimeText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sonvark::engine {

namespace {

// The detectors' own lines do not say which detector printed them, so each detector's findings
// are printed by two filters named after its threshold: "ametadata@s45" prints where the quiet
// at -45 dB starts, "ametadata@e45" where it ends. The converter starts each of their lines with
// that name.
constexpr std::string_view kStartPrefix = "[ametadata@s";
constexpr std::string_view kEndPrefix = "[ametadata@e";
constexpr std::string_view kStartMarker = "lavfi.silence_start=";
constexpr std::string_view kEndMarker = "lavfi.silence_end=";
constexpr std::string_view kLoudnessMarker = "I:";

std::optional<size_t> detectorIndex(std::string_view line, std::string_view prefix) {
    if (!line.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = line.substr(prefix.size());
    const size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos) {
        return std::nullopt;
    }
    const int threshold = -std::stoi(std::string(rest.substr(0, digits)));
    for (size_t i = 0; i < kPauseThresholds.size(); ++i) {
        if (kPauseThresholds[i] == threshold) {
            return i;
        }
    }
    return std::nullopt;
}

// The seconds after the marker, as whole milliseconds.
std::optional<std::int64_t> millisecondsAfter(std::string_view line, std::string_view marker) {
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view number = line.substr(at + marker.size());
    const auto seconds = parseNumber(number);
    if (!seconds || !std::isfinite(*seconds)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::llround(std::max(*seconds, 0.0) * 1000));
}

// The summary's "I:  -19.6 LUFS" line.
std::optional<double> loudnessIn(std::string_view line) {
    line = trimmed(line);
    if (!line.starts_with(kLoudnessMarker) || !line.ends_with("LUFS")) {
        return std::nullopt;
    }
    std::string_view number = line.substr(kLoudnessMarker.size());
    number = number.substr(0, number.size() - 4);
    return parseNumber(number);
}

} // namespace

PauseSearchText readPauseSearch(std::string_view text, std::int64_t durationMs) {
    PauseSearchText found;
    std::array<std::optional<std::int64_t>, kPauseThresholds.size()> openStarts;
    ConsoleLines lines;
    std::vector<std::string> all = lines.add(text);
    if (auto rest = lines.takeRest()) {
        all.push_back(std::move(*rest));
    }
    for (const std::string& line : all) {
        if (echoesAName(line)) {
            continue;
        }
        if (const auto loudness = loudnessIn(line)) {
            // The summary comes last; a later one would belong to a second pass, of which
            // there is none, so the first is kept.
            if (!found.loudness) {
                found.loudness = loudness;
            }
            continue;
        }
        if (const auto startIndex = detectorIndex(line, kStartPrefix)) {
            if (const auto start = millisecondsAfter(line, kStartMarker)) {
                openStarts[*startIndex] = start;
            }
        } else if (const auto endIndex = detectorIndex(line, kEndPrefix)) {
            const auto end = millisecondsAfter(line, kEndMarker);
            if (end && openStarts[*endIndex]) {
                found.pauses[*endIndex].push_back({*openStarts[*endIndex], *end});
                openStarts[*endIndex].reset();
            }
        }
    }
    for (size_t i = 0; i < openStarts.size(); ++i) {
        if (openStarts[i] && *openStarts[i] < durationMs) {
            found.pauses[i].push_back({*openStarts[i], durationMs});
        }
    }
    return found;
}

PauseSearchText joinedSearch(const PauseSearchText& first, const PauseSearchText& second,
                             std::int64_t secondStart, std::int64_t durationMs) {
    PauseSearchText joined;
    if (first.loudness && second.loudness) {
        const double firstLength = static_cast<double>(secondStart);
        const double secondLength =
            static_cast<double>(std::max<std::int64_t>(durationMs - secondStart, 0));
        const double total = firstLength + secondLength;
        if (total > 0) {
            const double power = (firstLength * std::pow(10.0, *first.loudness / 10) +
                                  secondLength * std::pow(10.0, *second.loudness / 10)) /
                                 total;
            joined.loudness = 10 * std::log10(power);
        }
    }
    for (size_t i = 0; i < kPauseThresholds.size(); ++i) {
        std::vector<Pause>& pauses = joined.pauses[i];
        pauses = first.pauses[i];
        for (const Pause& pause : second.pauses[i]) {
            const Pause shifted{pause.startMilliseconds + secondStart,
                                pause.endMilliseconds + secondStart};
            // A stretch still quiet when the first part ended and quiet from the second part's
            // start is one pause; the parts' frames may leave a few milliseconds between them.
            if (!pauses.empty() && pauses.back().endMilliseconds >= secondStart - 1 &&
                shifted.startMilliseconds <= secondStart + 1) {
                pauses.back().endMilliseconds = shifted.endMilliseconds;
            } else {
                pauses.push_back(shifted);
            }
        }
    }
    return joined;
}

int pauseThresholdFor(double loudness) {
    const double wanted = loudness - kPauseDepthDecibels + kNoisePeakOverLevelDecibels;
    for (const int threshold : kPauseThresholds) {
        if (threshold <= wanted) {
            return threshold;
        }
    }
    return kPauseThresholds.back();
}

std::optional<std::vector<Pause>> pausesIn(const PauseSearchText& text) {
    if (!text.loudness) {
        return std::nullopt;
    }
    const int threshold = pauseThresholdFor(*text.loudness);
    for (size_t i = 0; i < kPauseThresholds.size(); ++i) {
        if (kPauseThresholds[i] == threshold) {
            return text.pauses[i];
        }
    }
    return std::vector<Pause>{};
}

} // namespace sonvark::engine
