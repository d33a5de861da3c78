#pragma once

#include "engine/ffmpeg/PieceSpan.h"

#include <cstdint>
#include <vector>

namespace sonvark::engine {

// Where a file of a known duration is cut into pieces of a whole number of seconds. A
// remainder shorter than one second after the last full piece joins that piece instead of
// becoming a piece of its own: such a piece would hold little more than the encoder's padding,
// and some formats cannot even be read back. A file no longer than one piece is one piece.
// Nothing comes back for a piece length below one second or a duration that is not positive:
// the caller then has no plan to follow.
[[nodiscard]] std::vector<PieceSpan> planPieces(std::int64_t durationMilliseconds,
                                                std::int32_t pieceSeconds);

} // namespace sonvark::engine
