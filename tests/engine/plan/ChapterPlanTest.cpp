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
    const std::optional<std::int64_t> open;
    struct Case {
        std::string what;
        std::vector<Chapter> chapters;
        std::int32_t perPiece;
        std::vector<PieceSpan> pieces;
        bool found;
    };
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
        const ChapterPieces planned = planChapterPieces(c.chapters, c.perPiece);
        EXPECT_EQ(planned.spans, c.pieces) << c.what;
        EXPECT_EQ(planned.found, c.found) << c.what;
    }
}

} // namespace
} // namespace sonvark::engine
