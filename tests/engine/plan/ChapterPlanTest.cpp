/*
 * Checks how planChapterPieces turns a chapter list into piece spans, each a start, a length and
 * optional tags. It also checks how chaptersOf builds that list from a media file's chapters or
 * from a cue sheet's tracks. Table-driven cases cover grouping several chapters per piece,
 * untitled chapters and an unusable count. Further cases cover messy lists that are unsorted,
 * doubled, start before zero or run longer than the audio.
 */
#include "engine/plan/ChapterPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// Five chapters of an audiobook, one without a title and one read by a guest.
const std::vector<Chapter> kBook = {
    {0, 61000, "Opening", "Ann"},          {61000, 130500, "The Road", "Ann"},
    {130500, 200000, "", "Ann"},           {200000, 260000, "Letters", "Guest"},
    {260000, std::nullopt, "Home", "Ann"},
};

TEST(ChapterPlan, PiecesStartAtTheirFirstChapterAndCarryItsTitleAndTheirTrack) {
    // An empty length marks the last piece, which runs on to the end of the file.
    const std::optional<std::int64_t> open;
    struct Case {
        std::string what;
        std::vector<Chapter> chapters;
        std::int32_t perPiece;
        std::vector<PieceSpan> pieces;
        bool found;
    };
    // Lengths come from the next piece's start: 130500 - 61000 = 69500. The untitled third
    // chapter's piece has no tags yet still counts in the track total, so the fourth is 4/5. With
    // two chapters a piece, pieces start at chapters 1, 3 and 5, and the second piece takes the
    // untitled chapter's missing tags.
    const Case cases[] = {
        {"a piece per chapter",
         kBook,
         1,
         {{0, 61000, PieceTags{"Opening", "1/5", "Ann"}},
          {61000, 69500, PieceTags{"The Road", "2/5", "Ann"}},
          {130500, 69500, std::nullopt},
          {200000, 60000, PieceTags{"Letters", "4/5", "Guest"}},
          {260000, open, PieceTags{"Home", "5/5", "Ann"}}},
         true},
        {"every two chapters, the last piece the rest",
         kBook,
         2,
         {{0, 130500, PieceTags{"Opening", "1/3", "Ann"}},
          {130500, 129500, std::nullopt},
          {260000, open, PieceTags{"Home", "3/3", "Ann"}}},
         true},
        // One piece keeps the source's own tags, as any file of one piece does.
        {"more chapters a piece than the file has", kBook, 9, {{0, open}}, true},
        {"a file without chapters is one piece", {}, 1, {{0, open}}, false},
        {"no usable count keeps the file whole", kBook, 0, {{0, open}}, false},
    };
    for (const Case& c : cases) {
        // No duration is passed, so no chapter is dropped for lying past the end of the audio.
        const ChapterPieces planned = planChapterPieces(c.chapters, std::nullopt, c.perPiece);
        EXPECT_EQ(planned.spans, c.pieces) << c.what;
        EXPECT_EQ(planned.found, c.found) << c.what;
    }
}

// Builds a chapter with no end and no performer, so only its start orders and cuts the pieces.
Chapter at(std::int64_t start, const std::string& title) {
    return Chapter{start, std::nullopt, title, {}};
}

PieceTags placed(const std::string& title, const char* track) {
    return PieceTags{title, track, {}};
}

// Chapter lists as files and sheets give them: out of order, starting late, doubled, running
// past the audio, or starting before the file.
TEST(ChapterPlan, CutsOnlyWhereAChapterBeginsInsideTheAudio) {
    const std::optional<std::int64_t> open;
    struct Case {
        std::string what;
        std::vector<Chapter> chapters;
        std::optional<std::int64_t> duration;
        std::vector<PieceSpan> pieces;
    };
    // Track totals count only the pieces kept after sorting, merging and dropping. Where two
    // chapters share a start, or both start before zero, the first one listed keeps its title.
    // Without a duration, the next start bounds each length: 9000 - 5000 = 4000.
    const Case cases[] = {
        {"a list out of order is taken by its starts",
         {at(60000, "Two"), at(0, "One")},
         90000,
         {{0, 60000, placed("One", "1/2")}, {60000, open, placed("Two", "2/2")}}},
        {"audio before the first chapter joins the first piece",
         {at(2000, "Late"), at(5000, "Next")},
         9000,
         {{0, 5000, placed("Late", "1/2")}, {5000, open, placed("Next", "2/2")}}},
        {"a second chapter at the same start adds no cut",
         {at(0, "Cover"), at(0, "Intro"), at(5000, "Body")},
         9000,
         {{0, 5000, placed("Cover", "1/2")}, {5000, open, placed("Body", "2/2")}}},
        {"chapters at or past the end of the audio add no cut",
         {at(0, "One"), at(5000, "Two"), at(9000, "Ghost"), at(12000, "Ghost 2")},
         9000,
         {{0, 5000, placed("One", "1/2")}, {5000, open, placed("Two", "2/2")}}},
        {"without a known duration every chapter cuts",
         {at(0, "One"), at(5000, "Two"), at(9000, "Three")},
         std::nullopt,
         {{0, 5000, placed("One", "1/3")},
          {5000, 4000, placed("Two", "2/3")},
          {9000, open, placed("Three", "3/3")}}},
        {"starts before the file are its start",
         {at(-500, "Pre"), at(-200, "Also"), at(3000, "Main")},
         9000,
         {{0, 3000, placed("Pre", "1/2")}, {3000, open, placed("Main", "2/2")}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planChapterPieces(c.chapters, c.duration, 1).spans, c.pieces) << c.what;
    }
}

TEST(ChapterPlan, TakesTitlesFromTheFilesChaptersAndPerformersFromTheSheetsTracks) {
    const std::vector<MediaChapter> media = {{0, 2500, "Intro"}, {2500, 8000, "Body"}};
    // File chapters keep their end and get an empty performer. Sheet tracks give their start in
    // milliseconds and their performer, with no end.
    EXPECT_EQ(chaptersOf(media),
              (std::vector<Chapter>{{0, 2500, "Intro", ""}, {2500, 8000, "Body", ""}}));
    const std::vector<CueTrack> tracks = {{1, 0, "Opening", "Band"}, {2, 240493, "Jam", "Guest"}};
    EXPECT_EQ(chaptersOf(tracks), (std::vector<Chapter>{{0, std::nullopt, "Opening", "Band"},
                                                        {240493, std::nullopt, "Jam", "Guest"}}));
}

} // namespace
} // namespace sonvark::engine
