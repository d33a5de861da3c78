// The plan made again from where a file's audio really ends: which written pieces stay, which
// are written again and which go, for a probe's duration too long and too short; which
// chapters of a chapter plan stay; and which pieces the converter cut as it went hold audio.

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

// The pause search's pauses reach past the probe's end: the new pieces are cut in them as the
// first plan's were, each cut moved back into the last pause within the window before its limit.
TEST(LengthCheckTest, TheNewPiecesAreCutInThePausesToo) {
    const std::vector<PieceSpan> plan = {span(0, 30), span(30, -1)};
    // One pause before the last written piece's start, one that begins before it and runs into
    // it, and two in the audio the probe missed.
    const std::vector<Pause> pauses = {
        {10'000, 11'000}, {29'000, 31'000}, {54'000, 56'000}, {80'000, 83'000}};
    const std::optional<LengthReplan> replan = replanToRealEnd(plan, 2, 95'000, 30, &pauses, 10);
    ASSERT_TRUE(replan.has_value());
    const std::vector<PieceSpan> expected = {span(0, 30), PieceSpan{30'000, 25'000},
                                             PieceSpan{55'000, 26'500}, PieceSpan{81'500, {}}};
    EXPECT_EQ(replan->plan, expected);
    EXPECT_EQ(replan->firstWritten, 1u);

    // Without the pauses the same tail is cut at fixed lengths.
    const std::optional<LengthReplan> fixed = replanToRealEnd(plan, 2, 95'000, 30);
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(fixed->plan,
              (std::vector<PieceSpan>{span(0, 30), span(30, 30), span(60, 30), span(90, -1)}));
}

// A chapter piece of whole seconds with its chapter's title and track.
PieceSpan chapter(std::int64_t startSeconds, std::int64_t lengthSeconds, const char* title,
                  const char* track) {
    PieceSpan piece = span(startSeconds, lengthSeconds);
    piece.tags = PieceTags{title, track};
    return piece;
}

TEST(LengthCheckTest, KeepsTheChaptersThatHoldAudioAndNumbersThemAgain) {
    const std::vector<PieceSpan> plan = {
        chapter(0, 100, "Intro", "1/4"), chapter(100, 200, "Talk", "2/4"),
        chapter(300, 60, "Questions", "3/4"), chapter(360, -1, "Outro", "4/4")};
    const ReplanCase cases[] = {
        {"every chapter holds audio: nothing changes", plan, 4, 370'000, false, {}, 0},
        {"the audio ends within the second chapter: it stays, cut short, the later ones go",
         plan,
         4,
         150'000,
         true,
         {chapter(0, 100, "Intro", "1/2"), chapter(100, -1, "Talk", "2/2")},
         2},
        {"the chapters past the end were dropped already: the count is still told again",
         plan,
         3,
         320'000,
         true,
         {chapter(0, 100, "Intro", "1/3"), chapter(100, 200, "Talk", "2/3"),
          chapter(300, -1, "Questions", "3/3")},
         3},
        {"only the first chapter holds audio: it keeps the source's own tags",
         plan,
         4,
         100'000,
         true,
         {span(0, -1)},
         1},
        {"no written chapter holds audio: nothing to plan", plan, 0, 50'000, false, {}, 0},
    };
    for (const ReplanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<LengthReplan> replan =
            trimChaptersToRealEnd(c.plan, c.written, c.realEndMilliseconds);
        ASSERT_EQ(replan.has_value(), c.changes);
        if (replan) {
            EXPECT_EQ(replan->plan, c.expected);
            EXPECT_EQ(replan->firstWritten, c.firstWritten);
        }
    }
}

TEST(LengthCheckTest, ALastPieceCutAsTheConverterWentWithoutAudioDoesNotCount) {
    const struct {
        const char* what;
        std::size_t written;
        std::int64_t realEndMilliseconds;
        std::size_t withAudio;
    } cases[] = {
        {"the encoder's padding closed the file with a piece of its own", 4, 3'000, 3},
        {"the audio ended a frame into the last piece", 4, 3'020, 3},
        {"the last piece holds a tenth of a second", 4, 3'100, 4},
        {"the last piece is a whole one", 3, 3'000, 3},
        {"a file of one piece keeps it", 1, 0, 1},
        {"nothing was written", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(piecesWithAudio(c.written, 1, c.realEndMilliseconds), c.withAudio);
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
