#pragma once

#include "engine/ConsoleLines.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sonvark::engine {

// The duration the converter prints for its input ("Duration: 00:03:25.47, start: ..."), in
// whole seconds; nothing when the line holds no readable duration ("Duration: N/A, ...").
std::optional<std::int32_t> durationInLine(std::string_view line);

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

private:
    void readLine(std::string_view line);

    std::int32_t& totalSeconds_;
    ConsoleLines lines_;
};

} // namespace sonvark::engine
