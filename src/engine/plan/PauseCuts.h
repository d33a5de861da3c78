#pragma once

#include "engine/ffmpeg/PauseSearch.h"
#include "engine/plan/PiecePlan.h"

#include <cstdint>
#include <vector>

namespace sonvark::engine {

// Where a file is cut when the cuts go into pauses. Each piece ends at most the piece length
// after its start, as with fixed cuts, so that a length limit stays a limit; the cut moves back
// into the last pause that lies within the search window before that point, to the pause's
// middle (or to the limit itself when the pause runs past it). Without such a pause the cut
// stays at the limit. The next piece starts where the previous one ended, so nothing is lost or
// doubled. A piece is never shorter than a second, and the last piece takes a rest of less
// than a second, as with fixed cuts. Pauses shorter than kShortestPauseMilliseconds are not
// used. Nothing comes back where planPieces gives nothing.
[[nodiscard]] std::vector<PieceSpan> planPiecesInPauses(std::int64_t durationMilliseconds,
                                                        std::int32_t pieceSeconds,
                                                        const std::vector<Pause>& pauses,
                                                        std::int32_t windowSeconds);

} // namespace sonvark::engine
