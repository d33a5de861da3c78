// The plan made again from where a file's audio really ends: which written pieces stay, which
// are written again and which go, for a probe's duration too long and too short.

#include "engine/job/LengthCheck.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// A span of whole seconds; a negative length stands for the open last piece.
PieceSpan span(std::int64_t startSeconds, std::int64_t lengthSeconds) {
    PieceSpan piece{startSeconds * 1000, lengthSeconds * 1000};
    if (lengthSeconds < 0) {
        piece.lengthMilliseconds.reset();
    }
    return piece;
}

struct ReplanCase {
    const char* what;
    std::vector<PieceSpan> plan;
    std::size_t written;
    std::int64_t realEndMilliseconds;
    bool changes;
    std::vector<PieceSpan> expected;
    std::size_t firstWritten;
};

TEST(LengthCheckTest, PlansThePiecesAgainFromTheRealEnd) {
    const ReplanCase cases[] = {
        {"the probe was right: nothing changes",
         {span(0, 30), span(30, 30), span(60, -1)},
         3,
         75'000,
         false,
         {},
         0},
        {"the last piece took in what the probe missed: it is cut into further pieces",
         {span(0, 30), span(30, -1)},
         2,
         125'000,
         true,
         {span(0, 30), span(30, 30), span(60, 30), span(90, 30), span(120, -1)},
         1},
        {"a rest under a second after the new pieces joins the last of them",
         {span(0, 30), span(30, -1)},
         2,
         90'500,
         true,
         {span(0, 30), span(30, 30), span(60, -1)},
         1},
        {"the audio ended within a piece: it stays, the pieces after it go",
         {span(0, 30), span(30, 30), span(60, 30), span(90, -1)},
         4,
         45'000,
         true,
         {span(0, 30), span(30, -1)},
         2},
        {"pieces past the end were dropped already: the last one written stays",
         {span(0, 30), span(30, 30), span(60, 30), span(90, -1)},
         2,
         50'000,
         true,
         {span(0, 30), span(30, -1)},
         2},
        {"a last piece under a second joins the one before, which is written again",
         {span(0, 30), span(30, 30), span(60, 30), span(90, -1)},
         3,
         60'400,
         true,
         {span(0, 30), span(30, -1)},
         1},
        {"a file shorter than its first piece stays that piece",
         {span(0, 30), span(30, -1)},
         2,
         20'000,
         true,
         {span(0, -1)},
         1},
        {"no written piece holds audio: nothing to plan",
         {span(0, 30), span(30, -1)},
         0,
         20'000,
         false,
         {},
         0},
    };
    for (const ReplanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<LengthReplan> replan =
            replanToRealEnd(c.plan, c.written, c.realEndMilliseconds, 30);
        ASSERT_EQ(replan.has_value(), c.changes);
        if (replan) {
            EXPECT_EQ(replan->plan, c.expected);
            EXPECT_EQ(replan->firstWritten, c.firstWritten);
        }
    }
}

TEST(LengthCheckTest, NotesOnlyAudioEndingFarShortOfTheProbe) {
    const struct {
        std::int64_t probed;
        std::int64_t real;
        const char* told; // what the note says of both lengths; empty: no note
    } cases[] = {
        {770'000, 600'000, "ends after 600 s, far short of the 770 s"},
        {60'000, 57'500, ""},                                         // 2.5 s, but not 5 %
        {20'000, 18'500, ""},                                         // 7.5 %, but not 2 s
        {395'000, 695'000, ""},                                       // longer, not short
        {100'000, 94'000, "ends after 94 s, far short of the 100 s"}, // 6 s and 6 %
        {12'538, 3'970, "ends after 4 s, far short of the 13 s"},     // to the nearest second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.probed) + " -> " + std::to_string(c.real));
        const std::string note = shortAudioNote(c.probed, c.real);
        if (std::string(c.told).empty()) {
            EXPECT_EQ(note, "");
        } else {
            EXPECT_NE(note.find(c.told), std::string::npos) << note;
        }
    }
}

} // namespace
} // namespace sonvark::engine
