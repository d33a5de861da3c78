/*
 * Checks how the code pages from makeWindows1252CodePage, makeUtf8CodePage and makeSystemCodePage
 * turn UTF-8 text into their eight-bit form and decode it back. The parameterised suites feed
 * EightBitCase rows through eightBitForm, and for UTF-8 through decode as well. The plain tests
 * check single decodes, a round trip over all 256 byte values, and which page the system reports.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace sonvark::platform {
namespace {

// One table row. The naming lambda turns label into the test's name, so it must be unique in its
// suite and made only of letters, digits and underscores, as GoogleTest requires.
struct EightBitCase {
    const char* label;
    std::string input;
    std::string expected;
};

// Every character Windows-1252 places on bytes 0x80 to 0x9F.
const std::string kWindows1252Specials = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";

class Windows1252EightBitForm : public ::testing::TestWithParam<EightBitCase> {};

TEST_P(Windows1252EightBitForm, KeepsWhatTheCodePageHasAndMarksTheRest) {
    const auto codePage = makeWindows1252CodePage();
    EXPECT_EQ(codePage->eightBitForm(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1252EightBitForm,
    ::testing::Values(
        EightBitCase{"ascii", "C:/Music/song 01.mp3", "C:/Music/song 01.mp3"},
        EightBitCase{"latin1", "café Ünïcødé ÿ ¡¿ ©", "café Ünïcødé ÿ ¡¿ ©"},
        EightBitCase{"specials", kWindows1252Specials, kWindows1252Specials},
        EightBitCase{"chinese", "音乐.mp3", "??.mp3"}, EightBitCase{"mixed", "abc音def", "abc?def"},
        EightBitCase{"emoji", "a😀b", "a?b"}, EightBitCase{"latinExtendedOutside", "Āċ", "??"},
        EightBitCase{"strayContinuation", "a\x80z", "a?z"},
        EightBitCase{"truncatedAtEnd", "a\xE2\x82", "a?"},
        EightBitCase{"truncatedInside", "a\xE2\x82z", "a?z"},
        EightBitCase{"overlong", "\xC0\xAF", "??"},
        EightBitCase{"encodedSurrogate", "\xED\xA0\x80", "???"},
        EightBitCase{"beyondUnicode", "\xF4\x90\x80\x80", "????"}, EightBitCase{"empty", "", ""}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

class Utf8CodePageCases : public ::testing::TestWithParam<EightBitCase> {};

// A path keeps its bytes on the way to the converter, whatever they are; what the converter
// writes back is shown, so there broken bytes are marked.
TEST_P(Utf8CodePageCases, KeepsEveryByteOfAPathAndMarksBrokenBytesInOutput) {
    const auto codePage = makeUtf8CodePage();
    // The path form never changes for UTF-8, even for the invalid rows; only decode replaces what
    // is not valid UTF-8.
    EXPECT_EQ(codePage->eightBitForm(GetParam().input), GetParam().input);
    EXPECT_EQ(codePage->decode(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8CodePageCases,
                         ::testing::Values(EightBitCase{"ascii", "song.mp3", "song.mp3"},
                                           EightBitCase{"accents", "café", "café"},
                                           EightBitCase{"specials", kWindows1252Specials,
                                                        kWindows1252Specials},
                                           EightBitCase{"chinese", "音乐.mp3", "音乐.mp3"},
                                           EightBitCase{"emoji", "a😀b", "a😀b"},
                                           EightBitCase{"strayContinuation", "a\x80z", "a?z"},
                                           EightBitCase{"latin1Byte", "caf\xE9", "caf?"},
                                           EightBitCase{"truncatedEmoji", "a\xF0\x9F\x98", "a?"},
                                           EightBitCase{"overlong", "\xC0\xAF", "??"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(Windows1252Decode, MapsBytesToTheirCharacters) {
    const auto codePage = makeWindows1252CodePage();
    EXPECT_EQ(codePage->decode("A\xE9\x80\x9F\x85\xFF"), "Aé€Ÿ…ÿ");
    // Built with an explicit length so the leading zero byte is part of the input; decode must
    // carry it through rather than stop at it.
    EXPECT_EQ(codePage->decode(std::string("\0x", 2)), std::string("\0x", 2));
}

TEST(Windows1252Decode, EveryByteSurvivesTheRoundTrip) {
    // A character that decode produces must be one the code page has, or staging would treat
    // the converter's own output as unrepresentable.
    const auto codePage = makeWindows1252CodePage();
    // Decodes each byte value from 0 to 255 on its own and converts the result back; any character
    // that the converting step had to mark would make the two differ.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text = codePage->decode(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(codePage->eightBitForm(text), text) << "byte " << byte;
    }
}

TEST(SystemCodePage, IsUtf8KeepingEveryPathOnLinux) {
    const auto codePage = makeSystemCodePage();
    EXPECT_EQ(codePage->name(), "UTF-8");
    EXPECT_TRUE(codePage->keepsEveryPath());
    EXPECT_FALSE(makeWindows1252CodePage()->keepsEveryPath());
    // Both valid UTF-8 and a path with a byte that is not valid UTF-8 come back unchanged,
    // matching keepsEveryPath being true here and false for Windows-1252.
    EXPECT_EQ(codePage->eightBitForm("音乐 😀 é.mp3"), "音乐 😀 é.mp3");
    EXPECT_EQ(codePage->eightBitForm("/m/caf\xe9.mp3"), "/m/caf\xe9.mp3");
}

} // namespace
} // namespace sonvark::platform
