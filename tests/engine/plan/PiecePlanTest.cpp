/*
 * Checks planPieces, which splits a duration in milliseconds into back-to-back spans of the given
 * length in seconds. The last span is left open to the end, and a rest shorter than one second is
 * merged into the last full piece. A zero duration or a zero piece length gives no plan at all.
 */
#include "engine/plan/PiecePlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

TEST(PiecePlan, ARestUnderOneSecondJoinsTheLastFullPiece) {
    // An empty length marks the piece that runs to the end.
    const std::optional<std::int64_t> open;
    struct Case {
        std::string what;
        std::int64_t duration;
        std::int32_t pieceSeconds;
        std::vector<PieceSpan> pieces;
    };
    // For 90030 ms in 30 s pieces the rest is 30 ms, so it joins the piece starting at 60000. For
    // 95000 ms the rest is 5000 ms, so it becomes a fourth piece.
    const Case cases[] = {
        {"a whole multiple gives no empty last piece",
         90000,
         30,
         {{0, 30000}, {30000, 30000}, {60000, open}}},
        {"a rest of five seconds is a piece",
         95000,
         30,
         {{0, 30000}, {30000, 30000}, {60000, 30000}, {90000, open}}},
        {"the probe's few extra milliseconds join the last piece",
         90030,
         30,
         {{0, 30000}, {30000, 30000}, {60000, open}}},
        {"a rest just under a second joins it", 60999, 30, {{0, 30000}, {30000, open}}},
        {"a rest of exactly one second is a piece",
         61000,
         30,
         {{0, 30000}, {30000, 30000}, {60000, open}}},
        {"a file shorter than a piece is one piece", 20000, 30, {{0, open}}},
        {"a file shorter than a second is one piece", 400, 30, {{0, open}}},
        {"hours in one-hour pieces", 7200500, 3600, {{0, 3600000}, {3600000, open}}},
        {"no duration, no plan", 0, 30, {}},
        {"no usable length, no plan", 90000, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planPieces(c.duration, c.pieceSeconds), c.pieces) << c.what;
    }
}

TEST(PiecePlan, ThePiecesCoverTheWholeFileWithoutGapOrOverlap) {
    // Three hours and 17 ms in 1 s pieces gives 10800 pieces, because the 17 ms rest joins the
    // last one.
    const std::vector<PieceSpan> pieces = planPieces(3 * 3600 * 1000 + 17, 1);
    ASSERT_EQ(pieces.size(), 3u * 3600u);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].lengthMilliseconds.has_value()) << i;
        EXPECT_EQ(pieces[i].startMilliseconds + *pieces[i].lengthMilliseconds,
                  pieces[i + 1].startMilliseconds)
            << i;
    }
    EXPECT_FALSE(pieces.back().lengthMilliseconds.has_value());
}

} // namespace
} // namespace sonvark::engine
