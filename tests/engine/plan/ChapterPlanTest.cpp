#include "engine/plan/ChapterPlan.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

TEST(ChapterPlan, CutsAtEveryNthChapter) {
    const std::optional<std::int64_t> open;
    const std::vector<Chapter> five = {{0, "One", "A"},
                                       {60000, "Two", "B"},
                                       {125500, "Three", "C"},
                                       {180013, "Four", "D"},
                                       {240000, "Five", "E"}};
    struct Case {
        std::string what;
        std::vector<Chapter> chapters;
        std::optional<std::int64_t> duration;
        int every;
        std::vector<ChapterPiece> pieces;
    };
    const Case cases[] = {
        {"one piece a chapter, the last to the end",
         five,
         300000,
         1,
         {{{0, 60000}, "One", "A"},
          {{60000, 65500}, "Two", "B"},
          {{125500, 54513}, "Three", "C"},
          {{180013, 59987}, "Four", "D"},
          {{240000, open}, "Five", "E"}}},
        {"every two chapters, titled by the first of each",
         five,
         300000,
         2,
         {{{0, 125500}, "One", "A"},
          {{125500, 114500}, "Three", "C"},
          {{240000, open}, "Five", "E"}}},
        {"every three",
         five,
         std::nullopt,
         3,
         {{{0, 180013}, "One", "A"}, {{180013, open}, "Four", "D"}}},
        {"more than there are chapters gives one piece",
         five,
         300000,
         9,
         {{{0, open}, "One", "A"}}},
        {"a list out of order is taken by its starts",
         {{60000, "Two", ""}, {0, "One", ""}},
         90000,
         1,
         {{{0, 60000}, "One", ""}, {{60000, open}, "Two", ""}}},
        {"audio before the first chapter joins the first piece",
         {{2000, "Late", ""}, {5000, "Next", ""}},
         9000,
         1,
         {{{0, 5000}, "Late", ""}, {{5000, open}, "Next", ""}}},
        {"a second chapter at the same start adds no cut",
         {{0, "Cover", ""}, {0, "Intro", ""}, {5000, "Body", ""}},
         9000,
         1,
         {{{0, 5000}, "Cover", ""}, {{5000, open}, "Body", ""}}},
        {"chapters past the end of the audio add no cut",
         {{0, "One", ""}, {5000, "Two", ""}, {9000, "Ghost", ""}, {12000, "Ghost 2", ""}},
         9000,
         1,
         {{{0, 5000}, "One", ""}, {{5000, open}, "Two", ""}}},
        {"a start before the file is its start",
         {{-500, "Pre", ""}, {3000, "Main", ""}},
         9000,
         1,
         {{{0, 3000}, "Pre", ""}, {{3000, open}, "Main", ""}}},
        {"no chapters, no plan", {}, 9000, 1, {}},
        {"no usable count, no plan", five, 300000, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planChapterPieces(c.chapters, c.duration, c.every), c.pieces) << c.what;
    }
}

TEST(ChapterPlan, TakesTitlesFromChaptersAndPerformersFromTracks) {
    const std::vector<MediaChapter> media = {{0, 2500, "Intro"}, {2500, 8000, "Body"}};
    EXPECT_EQ(chaptersOf(media), (std::vector<Chapter>{{0, "Intro", ""}, {2500, "Body", ""}}));
    const std::vector<CueTrack> tracks = {{1, 0, "Opening", "Band"}, {2, 240493, "Jam", "Guest"}};
    EXPECT_EQ(chaptersOf(tracks),
              (std::vector<Chapter>{{0, "Opening", "Band"}, {240493, "Jam", "Guest"}}));
}

} // namespace
} // namespace sonvark::engine
