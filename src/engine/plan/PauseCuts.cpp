#include "engine/plan/PauseCuts.h"

#include <algorithm>

namespace sonvark::engine {

namespace {

constexpr std::int64_t kShortestPieceMilliseconds = 1000;

// The cut for a piece that starts at `start` and may run to `limit`: the latest point within
// the window that lies in a pause, in its middle where the middle is not past the limit.
std::int64_t cutBefore(std::int64_t start, std::int64_t limit, std::int64_t window,
                       const std::vector<Pause>& pauses) {
    const std::int64_t earliest = std::max(limit - window, start + kShortestPieceMilliseconds);
    std::int64_t cut = limit;
    bool found = false;
    for (const Pause& pause : pauses) {
        if (pause.endMilliseconds - pause.startMilliseconds < kShortestPauseMilliseconds ||
            pause.startMilliseconds >= limit) {
            continue;
        }
        const std::int64_t middle = (pause.startMilliseconds + pause.endMilliseconds) / 2;
        const std::int64_t candidate = std::min(middle, limit);
        if (candidate >= earliest && (!found || candidate > cut)) {
            cut = candidate;
            found = true;
        }
    }
    return found ? cut : limit;
}

} // namespace

std::vector<PieceSpan> planPiecesInPauses(std::int64_t durationMilliseconds,
                                          std::int32_t pieceSeconds,
                                          const std::vector<Pause>& pauses,
                                          std::int32_t windowSeconds) {
    std::vector<PieceSpan> pieces;
    if (pieceSeconds < 1 || durationMilliseconds <= 0) {
        return pieces;
    }
    const std::int64_t length = std::int64_t{pieceSeconds} * 1000;
    const std::int64_t window = std::int64_t{std::max(windowSeconds, 0)} * 1000;
    std::int64_t start = 0;
    // A rest under a second after a full piece joins that piece, as with fixed cuts.
    while (durationMilliseconds - start >= length + kShortestPieceMilliseconds) {
        const std::int64_t cut = cutBefore(start, start + length, window, pauses);
        pieces.push_back({start, cut - start});
        start = cut;
    }
    pieces.push_back({start, std::nullopt});
    return pieces;
}

} // namespace sonvark::engine
