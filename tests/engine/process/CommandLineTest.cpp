/*
 * Checks CommandLine::render and empty. render joins the arguments with spaces. It quotes only an
 * argument that is empty or holds a space, a tab or a quote, escaping inner quotes and the
 * backslashes before them. test::windowsArguments parses the rendered text back under Windows
 * rules and must return every argument unchanged.
 */
#include "engine/process/CommandLine.h"

#include "WindowsArguments.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

TEST(CommandLineTest, RendersPlainArgumentsJoinedAndQuotesOnlyWhereNeeded) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"conv", "-i", "a.mp3"}, "conv -i a.mp3"},
        {{"conv", ""}, "conv \"\""},
        {{"conv", "a b.mp3"}, "conv \"a b.mp3\""},
        {{"conv", "say \"hi\""}, "conv \"say \\\"hi\\\"\""},
        {{"conv", "C:\\a b\\"}, "conv \"C:\\a b\\\\\""},
        {{"conv", "C:\\a\\b"}, "conv C:\\a\\b"},
        {{"conv", "x\ty"}, "conv \"x\ty\""},
        {{}, ""},
    };
    for (const auto& [arguments, text] : cases) {
        EXPECT_EQ(CommandLine{arguments}.render(), text);
    }
}

TEST(CommandLineTest, TextFormGivesEveryArgumentBackUnderWindowsRules) {
    const std::vector<std::string> arguments = {
        "C:\\Program Files\\Sonvark\\data\\conv.exe",
        "",
        "plain",
        "two words",
        "quote\"inside",
        "\"",
        "ends with backslash\\",
        "\\\\server\\share\\a b\\",
        "backslashes\\\\\"then quote",
        "100% $(rm -rf) ; -x",
        "new\nline",
        "Ünïcødé 歌",
    };
    // The arguments cover quotes, backslash runs, shell characters, a line break and non-ASCII
    // text.
    EXPECT_EQ(test::windowsArguments(CommandLine{arguments}.render()), arguments);
}

TEST(CommandLineTest, EmptyWhenThereIsNoProgram) {
    EXPECT_TRUE(CommandLine{}.empty());
    // An empty first argument counts as no program, even when other arguments follow.
    EXPECT_TRUE(CommandLine{{""}}.empty());
    EXPECT_TRUE((CommandLine{{"", "-i"}}.empty()));
    EXPECT_FALSE(CommandLine{{"conv"}}.empty());
}

} // namespace
} // namespace sonvark::engine
