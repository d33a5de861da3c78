#include "engine/plan/SourceTitle.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// The characters of a UTF-8 text, each counted once however many bytes it takes.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) {
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

TEST(SourceTitleTest, ControlCharactersAreDroppedAndBlanksTrimmed) {
    struct Case {
        std::string given;
        std::string kept;
    };
    for (const Case& c : {
             Case{"My Talk\r\n", "My Talk"},
             Case{"\tLine one\nLine two ", "Line oneLine two"},
             Case{"Bell\x07 and\x7F DEL", "Bell and DEL"},
             // C1 controls (U+0085 NEL) go; other characters of that block's neighbours stay.
             Case{"Next\xC2\x85line \xC2\xA0\xC3\xA9", "Nextline \xC2\xA0\xC3\xA9"},
             Case{" \r\n ", ""},
         }) {
        EXPECT_EQ(readableTitle(c.given), c.kept) << c.given;
    }
}

// A title of 127 or 129 KiB, just under and just over Linux's limit on one argument, is cut at
// a character boundary to the longest title kept, whatever its characters' widths.
TEST(SourceTitleTest, LongTitlesAreCutAtACharacterBoundary) {
    for (const std::string& unit : {std::string("a"), std::string("\xC3\xA9"),
                                    std::string("\xE2\x82\xAC"), std::string("\xF0\x9F\x8E\xB5")}) {
        for (const std::size_t kibibytes : {127u, 129u}) {
            std::string title;
            while (title.size() < kibibytes * 1024) {
                title += unit;
            }
            const std::string kept = readableTitle(title);
            EXPECT_EQ(characters(kept), kLongestTitleCharacters) << unit.size();
            EXPECT_EQ(kept.size(), kLongestTitleCharacters * unit.size());
            EXPECT_EQ(title.compare(0, kept.size(), kept), 0);
        }
    }
    const std::string fits(kLongestTitleCharacters, 'x');
    EXPECT_EQ(readableTitle(fits), fits);
}

} // namespace
} // namespace sonvark::engine
