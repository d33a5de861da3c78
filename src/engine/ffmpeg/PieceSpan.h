#pragma once

#include <cstdint>
#include <optional>

namespace sonvark::engine {

// One piece of a file: where it starts in the input and how long it runs. The last piece has
// no length and runs to the end of the input, so that audio the probe did not count (a
// duration the converter estimated a little short) still lands in a piece. The command
// builders cut by it, and the piece plan above them decides where the spans lie.
struct PieceSpan {
    std::int64_t startMilliseconds = 0;
    std::optional<std::int64_t> lengthMilliseconds;

    bool operator==(const PieceSpan&) const = default;
};

} // namespace sonvark::engine
