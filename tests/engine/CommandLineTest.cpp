/*
 * Tests CommandLine's text form and its empty check. render is compared with exact strings, which
 * show that plain arguments are joined with spaces and left unquoted. It is also run back through
 * a local copy of the Windows splitting rules, which must return every argument unchanged,
 * including backslashes before quotes, a lone quote, a newline and non-ASCII text.
 */
#include "engine/CommandLine.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// The Windows C runtime's reading of a command line (the rules of CommandLineToArgvW): the
// text form must give every argument back unchanged when a Windows build hands it over.
std::vector<std::string> parseWindowsCommandLine(const std::string& line) {
    std::vector<std::string> arguments;
    size_t i = 0;
    while (i < line.size()) {
        // Blanks between arguments are skipped; trailing blanks end the loop without adding an
        // empty argument.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string argument;
        bool quoted = false;
        // A blank ends the argument only outside quotes.
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            // Backslashes are counted first, because what they mean depends on whether a quote
            // follows.
            while (i < line.size() && line[i] == '\\') {
                ++backslashes;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                // Before a quote, 2n backslashes give n backslashes and toggle quoting, while 2n+1
                // give n backslashes and a literal quote: three backslashes and a quote yield one
                // backslash and a quote.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument += '"';
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                // Not before a quote, backslashes stay as written, so C:\a\b needs no escaping.
                argument.append(backslashes, '\\');
                // A blank after backslashes outside quotes is left for the outer loop, which ends
                // the argument there.
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
                    argument += line[i++];
                }
            }
        }
        // An argument is pushed even when empty, so a pair of quotes alone yields an empty
        // argument.
        arguments.push_back(argument);
    }
    return arguments;
}

TEST(CommandLineTest, RendersPlainArgumentsJoinedAndQuotesOnlyWhereNeeded) {
    // In "C:\a b\" the final backslash is doubled inside quotes so it does not escape the closing
    // quote.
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
    EXPECT_EQ(parseWindowsCommandLine(CommandLine{arguments}.render()), arguments);
}

// The first argument is the program: empty() holds when it is missing or empty, whatever follows
// it.
TEST(CommandLineTest, EmptyWhenThereIsNoProgram) {
    EXPECT_TRUE(CommandLine{}.empty());
    EXPECT_TRUE(CommandLine{{""}}.empty());
    EXPECT_TRUE((CommandLine{{"", "-i"}}.empty()));
    EXPECT_FALSE(CommandLine{{"conv"}}.empty());
}

} // namespace
} // namespace sonvark::engine
