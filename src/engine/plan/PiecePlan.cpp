/*
 * Splits a duration into consecutive spans of a fixed length, leaving the last span open-ended so
 * that it runs to the end.
 */
#include "engine/plan/PiecePlan.h"

namespace sonvark::engine {

namespace {
constexpr std::int64_t kShortestPieceMilliseconds = 1000;
} // namespace

std::vector<PieceSpan> planPieces(std::int64_t durationMilliseconds, std::int32_t pieceSeconds) {
    std::vector<PieceSpan> pieces;
    if (pieceSeconds < 1 || durationMilliseconds <= 0) {
        return pieces;
    }
    const std::int64_t length = std::int64_t{pieceSeconds} * 1000;
    std::int64_t count = durationMilliseconds / length;
    // With 10-second pieces, 25,400 ms gives a count of 2 and a 5,400 ms remainder, so three
    // pieces. 20,600 ms leaves 600 ms, which stays in the second piece.
    if (count == 0 || durationMilliseconds - count * length >= kShortestPieceMilliseconds) {
        ++count;
    }
    pieces.reserve(static_cast<size_t>(count));
    for (std::int64_t index = 0; index < count; ++index) {
        PieceSpan piece{index * length, length};
        if (index == count - 1) {
            piece.lengthMilliseconds.reset();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

} // namespace sonvark::engine
