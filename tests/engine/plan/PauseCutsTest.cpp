/*
 * Checks planPiecesInPauses, which starts from the fixed cuts of planPieces and moves each cut
 * back into a pause inside a window before it. A table of small cases fixes the rules: which
 * pauses are used, where the cut lands, and how a short rest is handled. A second test shows that
 * with no pauses the result equals planPieces. A third builds an hour of regular pauses and checks
 * every piece's length, its continuity and that each cut falls in a pause.
 */
#include "engine/plan/PauseCuts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// An empty length marks the last piece, which runs on to the end of the file.
const std::optional<std::int64_t> kToTheEnd;

// Each case lists the duration in milliseconds, the piece and window lengths in seconds, the
// pauses as start and end in milliseconds, and the expected spans. In the second case the window
// before the 30000 cut is 20000 to 30000, so both pauses qualify. The later one, 27000 to 28000,
// gives the cut 27500. The next piece then keeps the full 30000, so the next cut is 57500.
TEST(PauseCuts, EachCutMovesIntoTheLastPauseOfTheWindowBeforeIt) {
    struct Case {
        std::string what;
        std::int64_t duration;
        std::int32_t pieceSeconds;
        std::int32_t windowSeconds;
        std::vector<Pause> pauses;
        std::vector<PieceSpan> pieces;
    };
    const Case cases[] = {
        {"no pause keeps the fixed cuts",
         90000,
         30,
         10,
         {},
         {{0, 30000}, {30000, 30000}, {60000, kToTheEnd}}},
        {"the middle of the last pause before the cut, and the next piece starts there",
         70000,
         30,
         10,
         {{22000, 23000}, {27000, 28000}},
         {{0, 27500}, {27500, 30000}, {57500, kToTheEnd}}},
        {"a pause before the window is not used",
         65000,
         30,
         10,
         {{15000, 16000}},
         {{0, 30000}, {30000, 30000}, {60000, kToTheEnd}}},
        {"a pause at the window's far edge is used",
         45000,
         30,
         10,
         {{19600, 20400}},
         {{0, 20000}, {20000, kToTheEnd}}},
        {"a pause shorter than 0.3 s is a gap between syllables",
         45000,
         30,
         10,
         {{28000, 28299}},
         {{0, 30000}, {30000, kToTheEnd}}},
        {"a pause across the limit is cut at the limit, never later",
         45000,
         30,
         10,
         {{29000, 33000}},
         {{0, 30000}, {30000, kToTheEnd}}},
        {"a pause after the limit is not used",
         45000,
         30,
         10,
         {{30500, 31500}},
         {{0, 30000}, {30000, kToTheEnd}}},
        {"a window of a whole piece still leaves a piece of a second",
         25000,
         10,
         60,
         {{0, 1200}, {9000, 9400}},
         {{0, 9200}, {9200, 10000}, {19200, kToTheEnd}}},
        {"a pause ending within the first second of a piece does not cut it to nothing",
         25000,
         10,
         60,
         {{0, 1600}},
         {{0, 10000}, {10000, 10000}, {20000, kToTheEnd}}},
        {"a rest under a second after a full piece joins it",
         60400,
         30,
         10,
         {{29000, 30000}},
         {{0, 29500}, {29500, kToTheEnd}}},
        {"a rest of a second is a piece of its own",
         60500,
         30,
         10,
         {{29000, 30000}},
         {{0, 29500}, {29500, 30000}, {59500, kToTheEnd}}},
        {"a file of one piece has no cut", 30500, 30, 10, {{10000, 12000}}, {{0, kToTheEnd}}},
        {"no duration, no plan", 0, 30, 10, {{1000, 2000}}, {}},
        {"no usable length, no plan", 90000, 0, 10, {}, {}},
    };
    // The case's text goes with a failure, so a broken row can be told from the others.
    for (const Case& c : cases) {
        EXPECT_EQ(planPiecesInPauses(c.duration, c.pieceSeconds, c.pauses, c.windowSeconds),
                  c.pieces)
            << c.what;
    }
}

// Without pauses the plan is the fixed one, for any length and window.
TEST(PauseCuts, WithoutPausesThePlanIsTheFixedOne) {
    for (const std::int64_t duration : {1000, 29999, 30000, 60999, 61000, 95000, 3600017}) {
        for (const std::int32_t seconds : {1, 7, 30, 300}) {
            // The window of 10 s is irrelevant here, because there is no pause to move a cut into.
            EXPECT_EQ(planPiecesInPauses(duration, seconds, {}, 10), planPieces(duration, seconds))
                << duration << " ms in " << seconds << " s pieces";
        }
    }
}

// Over a long file with pauses everywhere, every piece is within its limits and the pieces
// follow one another without a gap or an overlap.
TEST(PauseCuts, PiecesStayWithinTheirLengthAndFollowOneAnother) {
    std::vector<Pause> pauses;
    // Pause starts are 2300 to 4198 ms apart, and each pause lasts 300 to 1199 ms. Every pause is
    // long enough to count, and every 10 s window holds at least one.
    for (std::int64_t at = 1700; at < 3600000; at += 2300 + (at / 7) % 1900) {
        pauses.push_back({at, at + 300 + (at / 3) % 900});
    }
    const std::int64_t length = 60000;
    const std::int64_t window = 10000;
    const std::vector<PieceSpan> pieces = planPiecesInPauses(3600000, 60, pauses, 10);
    ASSERT_GT(pieces.size(), 60u);
    EXPECT_EQ(pieces.front().startMilliseconds, 0);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        ASSERT_TRUE(pieces[i].lengthMilliseconds.has_value()) << i;
        const std::int64_t end = pieces[i].startMilliseconds + *pieces[i].lengthMilliseconds;
        EXPECT_LE(*pieces[i].lengthMilliseconds, length) << i;
        // A cut moves back by at most the window, so no piece may be shorter than 60000 minus
        // 10000 ms.
        EXPECT_GE(*pieces[i].lengthMilliseconds, length - window) << i;
        EXPECT_EQ(end, pieces[i + 1].startMilliseconds) << i;
        const bool inAPause = std::any_of(pauses.begin(), pauses.end(), [&](const Pause& p) {
            // Both ends count, matching the case where the cut lands exactly on a pause's edge.
            return p.startMilliseconds <= end && end <= p.endMilliseconds;
        });
        EXPECT_TRUE(inAPause) << "cut at " << end;
    }
    // Only the last piece runs open to the end.
    EXPECT_FALSE(pieces.back().lengthMilliseconds.has_value());
}

} // namespace
} // namespace sonvark::engine
