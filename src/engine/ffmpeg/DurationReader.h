#pragma once

#include "engine/ffmpeg/ConsoleLines.h"
#include "engine/ffmpeg/MediaFacts.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sonvark::engine {

// The duration the converter prints for its input ("Duration: 00:03:25.47, start: ..."), in
// whole seconds; nothing when the line holds no readable duration ("Duration: N/A, ...").
std::optional<std::int32_t> durationInLine(std::string_view line);

// The same duration in whole milliseconds.
std::optional<std::int64_t> durationMillisecondsInLine(std::string_view line);

// Reads the duration probe's console text into the run's TotalSeconds. It only parses: the
// text comes in pieces from whoever runs the probe, and nothing else is asked of anybody.
class DurationReader {
public:
    explicit DurationReader(std::int32_t& totalSeconds);

    // A new probe begins: an unfinished line of the previous one is forgotten.
    void begin();

    // One piece of the probe's output, as the runner delivers it.
    void read(std::string_view piece);

    // The probe has ended: its last line is read even when no line end followed it.
    void finish();

    // The duration that the in-process reader found instead of a probe, with the same figures
    // the probe's line would have given; nothing changes when it found none.
    void take(const MediaFacts& facts);

    // The duration the probe gave in milliseconds, alongside the whole seconds: a file is cut by
    // it. Nothing while the probe has given no duration.
    [[nodiscard]] std::optional<std::int64_t> milliseconds() const { return milliseconds_; }

private:
    void readLine(std::string_view line);

    std::int32_t& totalSeconds_;
    ConsoleLines lines_;
    std::optional<std::int64_t> milliseconds_;
};

} // namespace sonvark::engine
