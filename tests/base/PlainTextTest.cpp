/*
 * Checks two string_view helpers against tables of expected results. trimmed strips blanks and
 * tabs from the two ends only. sameLetters compares two texts with only ASCII letter case ignored.
 */
#include "base/PlainText.h"

#include <gtest/gtest.h>

namespace sonvark {
namespace {

TEST(PlainText, TrimmedDropsBlanksAndTabsAtEitherEndOnly) {
    // Carriage returns and newlines count as text here, and blanks or tabs between words stay, so
    // only a run of blanks and tabs at either end is removed.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {" \t \t", ""},
        {"title", "title"},
        {"  Stream #0:0: Audio: mp3  ", "Stream #0:0: Audio: mp3"},
        {"\tI:  -19.6 LUFS\t", "I:  -19.6 LUFS"},
        {"a \t b", "a \t b"},
        {"\r\nline\r", "\r\nline\r"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(trimmed(text), expected) << "[" << text << "]";
    }
}

TEST(PlainText, SameLettersIgnoresTheCaseOfAsciiLettersAndNothingElse) {
    const struct {
        std::string_view a;
        std::string_view b;
        bool same;
    } cases[] = {
        {"", "", true},
        {".CUE", ".cue", true},
        {"Title", "tITLE", true},
        {"title", "titles", false},
        {"title", "tit1e", false},
        {"é", "É", false},
        {"a b", "A B", true},
        {"a", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameLetters(c.a, c.b), c.same) << c.a << " / " << c.b;
        // Each pair is checked both ways round, so the result must not depend on which text comes
        // first.
        EXPECT_EQ(sameLetters(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

} // namespace
} // namespace sonvark
