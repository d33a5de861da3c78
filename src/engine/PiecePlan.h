#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace sonvark::engine {

// One piece of a file: where it starts in the input and how long it runs. The last piece has
// no length and runs to the end of the input, so that audio the probe did not count (a
// duration the converter estimated a little short) still lands in a piece.
struct PieceSpan {
    std::int64_t startMilliseconds = 0;
    std::optional<std::int64_t> lengthMilliseconds;

    bool operator==(const PieceSpan&) const = default;
};

// Where a file of a known duration is cut into pieces of a whole number of seconds. A
// remainder shorter than one second after the last full piece joins that piece instead of
// becoming a piece of its own: such a piece would hold little more than the encoder's padding,
// and some formats cannot even be read back. A file no longer than one piece is one piece.
// Nothing comes back for a piece length below one second or a duration that is not positive:
// the caller then has no plan to follow.
[[nodiscard]] std::vector<PieceSpan> planPieces(std::int64_t durationMilliseconds,
                                                std::int32_t pieceSeconds);

} // namespace sonvark::engine
