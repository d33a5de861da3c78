/*
 * Checks the command-line parser and what is built on it. Values are turned into indices of the
 * settings lists the window uses. Errors come back as a UsageError whose exact text is compared.
 * resolveChoices lays the given values over stored or setup-file choices. The parsed and refusal
 * helpers turn parseArguments' variant into either a test failure or a message string. The last
 * group reads the help text, README.md and the manual from the source folder and checks that all
 * three name the same long options.
 */
#include "cli/CliOptions.h"
#include "cli/HelpText.h"
#include "settings/OptionValues.h"
#include "settings/SettingLists.h"
#include "settings/SetupFile.h"
#include "settings/StartupSettings.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace sonvark::cli {
namespace {

using test::TemporaryFolder;

// Returns the parsed options. When the arguments are refused, it records a failure and returns
// default options, so a case table keeps running after one bad row.
CliOptions parsed(const std::vector<std::string>& arguments) {
    auto result = parseArguments(arguments);
    if (auto* error = std::get_if<UsageError>(&result)) {
        ADD_FAILURE() << "refused: " << error->message;
        return {};
    }
    return std::get<CliOptions>(result);
}

// Returns the refusal text, or the marker (accepted) when parsing succeeds, so an unexpected
// acceptance shows up as a mismatched message.
std::string refusal(const std::vector<std::string>& arguments) {
    auto result = parseArguments(arguments);
    if (auto* error = std::get_if<UsageError>(&result)) {
        return error->message;
    }
    return "(accepted)";
}

TEST(CliOptions, SettingsAreReadAsTheIndicesOfTheWindowsLists) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> format, bitrate, rate, channels;
    };
    // Words are matched in any case, and each maps to its position in the lists that the refusal
    // messages spell out. mpg is ninth of mp3, wma, ogg, wav, flac, ac3, aac, amr, mpg, so its
    // index is 8. 320 is the twelfth bitrate, index 11. 22050 is the fifth rate, index 4.
    const Case cases[] = {
        {{"--format", "mp3", "a"}, 0, {}, {}, {}},
        {{"--format", "MPG", "a"}, 8, {}, {}, {}},
        {{"--format=Ogg", "a"}, 2, {}, {}, {}},
        {{"--format", "flac", "a"}, 4, {}, {}, {}},
        {{"--bitrate", "32", "a"}, {}, 0, {}, {}},
        {{"--bitrate=320", "a"}, {}, 11, {}, {}},
        {{"--rate", "48000", "a"}, {}, {}, 0, {}},
        // The rate at index 6 is 12000 Hz.
        {{"--rate", "12000", "a"}, {}, {}, 6, {}},
        {{"--rate", "8000", "a"}, {}, {}, 7, {}},
        {{"--channels", "mono", "a"}, {}, {}, {}, 0},
        {{"--channels=Stereo", "a"}, {}, {}, {}, 1},
        // "As the source" is named by one word, the last item of either list.
        {{"--rate", "source", "a"}, {}, {}, 8, {}},
        {{"--channels=Source", "a"}, {}, {}, {}, 2},
        {{"a", "--format", "wav", "--bitrate", "64", "--rate", "22050", "--channels", "mono"},
         3,
         3,
         4,
         0},
    };
    for (const auto& c : cases) {
        const CliOptions options = parsed(c.arguments);
        EXPECT_EQ(options.formatIndex, c.format) << c.arguments[1];
        EXPECT_EQ(options.bitrateIndex, c.bitrate) << c.arguments[1];
        EXPECT_EQ(options.rateIndex, c.rate) << c.arguments[1];
        EXPECT_EQ(options.channelIndex, c.channels) << c.arguments[1];
    }
}

TEST(CliOptions, SplitKeepsTheNumberAsTextAndMapsTheUnitToTheUnitBox) {
    struct Case {
        std::string value;
        std::optional<std::string> splitText;
        int unitIndex;
    };
    // "none" leaves the number as it was, since the whole file reads none.
    const Case cases[] = {
        {"30s", "30", 0},
        {"5m", "5", 1},
        {"1h", "1", 2},
        {"1.5m", "1.5", 1},
        {"2H", "2", 2},
        {"45", "45", 0},
        {"0s", "0", 0},
        {"-5s", "-5", 0},
        {"1e12", "1e12", 0},
        {"2.5m", "2.5", 1},
        {"none", std::nullopt, 4},
        {"NONE", std::nullopt, 4},
        {"chapters", "1", 3},
        {"chapters=3", "3", 3},
        {"Chapters=12", "12", 3},
        {"chapters=0", "0", 3},
    };
    // The number is kept as written, even 1e12 or -5, and only the unit is read. s, m and h, in
    // either case, map to 0, 1 and 2, and a bare number counts as seconds. chapters is 3, with a
    // count that defaults to 1. none is 4, with no number.
    for (const auto& c : cases) {
        const CliOptions options = parsed({"--split", c.value, "a"});
        EXPECT_EQ(options.splitText, c.splitText) << c.value;
        EXPECT_EQ(options.unitIndex, c.unitIndex) << c.value;
    }
}

TEST(CliOptions, SplitRefusesChaptersWithoutACountAndOtherWords) {
    // Only a bare chapters or chapters= followed by digits is a chapter split. An empty or
    // non-numeric count, a missing =, another joiner and unknown words are all refused, and each
    // message names the option and the value.
    for (const std::string value : {"chapters=", "chapters=x", "chapters3", "chapters:3",
                                    "chapters=3m", "nothing", "whole"}) {
        const std::string text = refusal({"--split", value, "a"});
        EXPECT_TRUE(text.starts_with("--split: \"" + value + "\"")) << text;
    }
}

TEST(CliOptions, FilesKeepTheirOrderAndDoubleDashEndsTheOptions) {
    // Options and names may be mixed. A lone - is a name, and everything after -- is a name even
    // when it looks like an option.
    const CliOptions options =
        parsed({"one.mp3", "--output", "/o", "-", "two dir", "--", "--format", "-x.mp3"});
    EXPECT_EQ(options.inputs,
              (std::vector<std::string>{"one.mp3", "-", "two dir", "--format", "-x.mp3"}));
    EXPECT_EQ(options.outputFolder, "/o");
    EXPECT_FALSE(options.formatIndex.has_value());
}

TEST(CliOptions, NoNumberingIsAFlagWithoutAValue) {
    EXPECT_FALSE(parsed({"a.mp3"}).noNumbering);
    const CliOptions options = parsed({"--no-numbering", "a.mp3", "--format", "ogg"});
    EXPECT_TRUE(options.noNumbering);
    EXPECT_EQ(options.inputs, (std::vector<std::string>{"a.mp3"}));
    EXPECT_EQ(options.formatIndex, 2);
    // After "--" it is a file like any other.
    EXPECT_FALSE(parsed({"--", "--no-numbering"}).noNumbering);
    // The flag takes no value, so a joined value is refused rather than ignored.
    EXPECT_NE(refusal({"--no-numbering=yes", "a"}), "(accepted)");
}

// The pause switch takes its window joined by "=" only, so that the file after it stays a file;
// the original audio is named "original".
TEST(CliOptions, CutInPauseTakesAnOptionalJoinedWindowAndOriginalIsAFormat) {
    struct Case {
        std::vector<std::string> arguments;
        bool cutInPause;
        std::optional<int> window;
        std::vector<std::string> inputs;
    };
    // With the switch alone the window stays empty and 30 lands among the inputs. The switch may
    // also come after the file.
    const Case cases[] = {
        {{"a.mp3"}, false, {}, {"a.mp3"}},
        {{"--cut-in-pause", "30", "a.mp3"}, true, {}, {"30", "a.mp3"}},
        {{"--cut-in-pause=1", "a.mp3"}, true, 1, {"a.mp3"}},
        {{"a.mp3", "--cut-in-pause=60"}, true, 60, {"a.mp3"}},
        {{"--", "--cut-in-pause"}, false, {}, {"--cut-in-pause"}},
    };
    for (const Case& c : cases) {
        const CliOptions options = parsed(c.arguments);
        EXPECT_EQ(options.cutInPause, c.cutInPause) << c.arguments[0];
        EXPECT_EQ(options.pauseWindowSeconds, c.window) << c.arguments[0];
        EXPECT_EQ(options.inputs, c.inputs) << c.arguments[0];
    }
    EXPECT_EQ(parsed({"--format", "original", "a"}).formatIndex, settings::kOriginalFormat);
    // -f takes its value joined, and the format word is matched in any case. The longer label is
    // not a format word.
    EXPECT_EQ(parsed({"-fOriginal", "a"}).formatIndex, settings::kOriginalFormat);
    EXPECT_NE(refusal({"--format", "Original (no re-encoding)", "a"}), "(accepted)");
}

TEST(CliOptions, HelpAndVersionNeedNoFiles) {
    // Help wins even after a full conversion command, and both help and version are accepted with
    // no files at all.
    EXPECT_EQ(parsed({"--help"}).action, Action::ShowHelp);
    EXPECT_EQ(parsed({"-h"}).action, Action::ShowHelp);
    EXPECT_EQ(parsed({"--version"}).action, Action::ShowVersion);
    EXPECT_EQ(parsed({"--format", "ogg", "a", "--help"}).action, Action::ShowHelp);
    EXPECT_EQ(parsed({"a"}).action, Action::Convert);
}

TEST(CliOptions, BadArgumentsAreRefusedWithTheAllowedValues) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The messages are compared whole. Allowed values are listed in the lists' own order. The
    // pause window must be a plain number from 1 to 60, and jobs must be a whole number of 1 or
    // more. An option alone, an empty command line and a bare -- all end with the no-files
    // message.
    const Case cases[] = {
        {{"--format", "xyz", "a"},
         "--format: \"xyz\" is not allowed; use one of mp3, wma, ogg, wav, flac, ac3, aac, amr, "
         "mpg or original."},
        {{"--cut-in-pause=0", "a"},
         "--cut-in-pause: \"0\" is not allowed; give the seconds to look back for a pause, 1 to "
         "60."},
        {{"--cut-in-pause=61", "a"},
         "--cut-in-pause: \"61\" is not allowed; give the seconds to look back for a pause, 1 "
         "to 60."},
        {{"--cut-in-pause=", "a"},
         "--cut-in-pause: \"\" is not allowed; give the seconds to look back for a pause, 1 to "
         "60."},
        {{"--cut-in-pause=5s", "a"},
         "--cut-in-pause: \"5s\" is not allowed; give the seconds to look back for a pause, 1 "
         "to 60."},
        {{"--bitrate", "100", "a"},
         "--bitrate: \"100\" is not allowed; use one of 32, 48, 56, 64, 80, 96, 112, 128, 192, "
         "224, 256 or 320."},
        {{"--bitrate=128k", "a"},
         "--bitrate: \"128k\" is not allowed; use one of 32, 48, 56, 64, 80, 96, 112, 128, 192, "
         "224, 256 or 320."},
        // The rate the encoders refuse is not offered.
        {{"--rate", "12050", "a"},
         "--rate: \"12050\" is not allowed; use one of 48000, 44100, 32000, 24000, 22050, "
         "16000, 12000, 8000 or source."},
        {{"--rate", "As the source", "a"},
         "--rate: \"As the source\" is not allowed; use one of 48000, 44100, 32000, 24000, "
         "22050, 16000, 12000, 8000 or source."},
        {{"--channels", "quad", "a"},
         "--channels: \"quad\" is not allowed; use one of mono, stereo or source."},
        {{"--split", "abc", "a"},
         "--split: \"abc\" has no known unit; write a number followed by s, m or h (seconds, "
         "minutes, hours), like 30s, 5m or 1h."},
        {{"--split", "5d", "a"},
         "--split: \"5d\" has no known unit; write a number followed by s, m or h (seconds, "
         "minutes, hours), like 30s, 5m or 1h."},
        {{"--split", "m", "a"}, "--split: \"m\" has no number; write it like 30s, 5m or 1h."},
        {{"--split=", "a"}, "--split: the piece length is empty; write it like 30s, 5m or 1h."},
        {{"--output=", "a"}, "--output: the folder name is empty."},
        {{"--jobs", "0", "a"},
         "--jobs: \"0\" is not allowed; give the number of files to convert at once, 1 or more."},
        {{"--jobs=two", "a"},
         "--jobs: \"two\" is not allowed; give the number of files to convert at once, 1 or "
         "more."},
        {{"--jobs", "-2", "a"},
         "--jobs: \"-2\" is not allowed; give the number of files to convert at once, 1 or "
         "more."},
        {{"--existing", "overwrite", "a"},
         "--existing: \"overwrite\" is not allowed; use replace, keep or skip."},
        {{"a", "--format"}, "--format needs a value."},
        {{"--colour", "red", "a"},
         "unknown option \"--colour\". A file whose name starts with \"-\" goes after \"--\"."},
        {{"-x.mp3"},
         "unknown option \"-x.mp3\". A file whose name starts with \"-\" goes after \"--\"."},
        {{"--format=ogg"}, "no files or folders to convert were given."},
        {{}, "no files or folders to convert were given."},
        {{"--"}, "no files or folders to convert were given."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.arguments), c.message);
    }
}

// Each option given replaces its stored counterpart, and each one not given keeps it. The split,
// which stored leaves as constructed, reads 30 with unit 0.
TEST(CliOptions, GivenValuesOverrideTheStoredOnesAndTheRestStay) {
    settings::ConversionChoices stored;
    stored.formatIndex = 5;
    stored.bitrateIndex = 2;
    stored.rateIndex = 3;
    stored.channelIndex = 0;
    stored.outputFolder = "/stored";

    const auto nothingGiven = resolveChoices(parsed({"a"}), stored);
    EXPECT_EQ(nothingGiven.formatIndex, 5);
    EXPECT_EQ(nothingGiven.bitrateIndex, 2);
    EXPECT_EQ(nothingGiven.rateIndex, 3);
    EXPECT_EQ(nothingGiven.channelIndex, 0);
    EXPECT_EQ(nothingGiven.outputFolder, "/stored");
    EXPECT_EQ(nothingGiven.splitText, "30");
    EXPECT_EQ(nothingGiven.unitIndex, 0);

    // aac is the seventh format, index 6, and 8000 is the eighth rate, index 7. 2m is kept as the
    // text 2 with the minutes unit, 1.
    const auto given = resolveChoices(
        parsed({"--format", "aac", "--rate", "8000", "--split", "2m", "--output", "/o", "a"}),
        stored);
    EXPECT_EQ(given.formatIndex, 6);
    EXPECT_EQ(given.bitrateIndex, 2);
    EXPECT_EQ(given.rateIndex, 7);
    EXPECT_EQ(given.channelIndex, 0);
    EXPECT_EQ(given.outputFolder, "/o");
    EXPECT_EQ(given.splitText, "2");
    EXPECT_EQ(given.unitIndex, 1);
}

// The stored settings come from setup.ini in the settings folder; a test folder stands in for
// it here, so that the user's own settings are never touched.
TEST(CliOptions, SetupFileValuesApplyWhereNothingIsGiven) {
    TemporaryFolder folder;
    settings::ConversionChoices saved;
    saved.formatIndex = 2;
    saved.bitrateIndex = 10;
    saved.outputFolder = "/saved/out";
    ASSERT_EQ(settings::SetupFile::inFolder(folder.path()).write(saved),
              settings::WriteResult::Written);

    const auto startup = settings::loadStartupSettings({folder.path(), ""}, "/home/x/output");
    // The given 64, the fourth bitrate and so index 3, replaces the saved 10. The saved format 2
    // and the saved output folder are kept.
    const auto choices = resolveChoices(parsed({"--bitrate", "64", "a"}), startup.choices);
    EXPECT_EQ(choices.formatIndex, 2);
    EXPECT_EQ(choices.bitrateIndex, 3);
    EXPECT_EQ(choices.outputFolder, "/saved/out");

    TemporaryFolder empty;
    // With no setup file every choice takes its default, and the output folder is the one passed
    // to loadStartupSettings.
    const auto defaults = resolveChoices(
        parsed({"a"}), settings::loadStartupSettings({empty.path(), ""}, "/home/x/output").choices);
    EXPECT_EQ(defaults.formatIndex, 0);
    EXPECT_EQ(defaults.bitrateIndex, 7);
    EXPECT_EQ(defaults.rateIndex, 1);
    EXPECT_EQ(defaults.channelIndex, 1);
    EXPECT_EQ(defaults.outputFolder, "/home/x/output");
}

TEST(CliOptions, HelpNamesEveryOptionTheSetupFileAndTheExitStatuses) {
    const std::string help = helpText("/opt/sonvark/setup.ini");
    // The exit statuses are looked for with two spaces on either side, so a digit inside other
    // words or numbers does not count.
    for (const char* part :
         {"--format", "--bitrate", "--rate", "--channels", "--split", "--output", "--help",
          "--version", "--jobs", "--no-numbering", "/opt/sonvark/setup.ini", "Exit status", "  0  ",
          "  1  ", "  2  ", "  130  "}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

std::string sourceFile(const std::string& name) {
    // Reads a file of the source tree byte for byte. A file that cannot be opened gives an empty
    // text, which the section checks below then refuse.
    std::ifstream in(std::string(SONVARK_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of a text from the first line that holds `from` up to the first line after it that
// holds `to`; empty when `from` is missing.
std::string section(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    if (start == std::string::npos) {
        return {};
    }
    // The end is searched for only after from, because the manual's start marker itself begins
    // with <h2 and would otherwise end the section at once.
    const size_t end = text.find(to, start + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Every long option named in a text: "--" and a word of letters and hyphens.
std::set<std::string> longOptions(const std::string& text) {
    // An option needs at least two letters after -- and must end with a letter, so --files-from is
    // found but a bare -- is not.
    static const std::regex option("--[a-z][a-z-]*[a-z]");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// The options --help lists: each line of its option list that starts with an option.
std::set<std::string> helpOptions(const std::string& help) {
    std::set<std::string> found;
    std::istringstream lines(help);
    // Only lines indented by exactly two spaces that start with an option count, and only the
    // first option on such a line, so options mentioned inside a description are left out.
    static const std::regex listed("^  (--[a-z][a-z-]*[a-z])");
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, listed)) {
            found.insert(match[1]);
        }
    }
    return found;
}

// A std::set iterates in sorted order, so two joined texts are equal only when the sets hold the
// same options. Each option is followed by a space.
std::string joined(const std::set<std::string>& options) {
    std::string text;
    for (const auto& option : options) {
        text += option + " ";
    }
    return text;
}

// The README's command-line section and the manual's chapter on the tool name exactly the
// options that --help lists, whatever options there are, so the three cannot drift apart.
TEST(CliOptions, TheReadmeAndTheManualNameTheOptionsThatHelpLists) {
    const std::set<std::string> help = helpOptions(helpText("/opt/sonvark/setup.ini"));
    // Guards against a help parse that finds nothing, which would let three empty sets compare
    // equal.
    ASSERT_TRUE(help.count("--format") && help.count("--help") && help.count("--version"))
        << joined(help);
    const std::string readme = section(sourceFile("README.md"), "## Command line", "\n## ");
    const std::string manual =
        section(sourceFile("assets/sonvark.html"), "<h2 id=\"cli\">", "<h2 ");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(manual.empty());
    EXPECT_EQ(joined(longOptions(readme)), joined(help)) << "README.md, Command line";
    EXPECT_EQ(joined(longOptions(manual)), joined(help)) << "assets/sonvark.html, #cli";
}

TEST(CliOptions, ExistingTakesReplaceKeepOrSkipAndIsEmptyWhenNotGiven) {
    // The words are matched in any case and map to the settings' existing-file constants.
    const std::pair<const char*, std::int16_t> cases[] = {{"replace", settings::kExistingReplace},
                                                          {"keep", settings::kExistingKeep},
                                                          {"SKIP", settings::kExistingSkip}};
    for (const auto& [word, value] : cases) {
        const auto given = std::get<CliOptions>(parseArguments({"--existing", word, "a"}));
        EXPECT_EQ(given.existingSet, value) << word;
    }
    // Leaving the option out leaves existingSet empty rather than choosing one of the three.
    EXPECT_FALSE(std::get<CliOptions>(parseArguments({"a"})).existingSet.has_value());
}

TEST(CliOptions, JobsTakesAWholeNumberAndIsEmptyWhenNotGiven) {
    const auto given = std::get<CliOptions>(parseArguments({"--jobs", "3", "a"}));
    // The parser keeps the number as given, so 12 is not cut down here.
    EXPECT_EQ(given.jobs, 3);
    const auto written = std::get<CliOptions>(parseArguments({"--jobs=12", "a"}));
    EXPECT_EQ(written.jobs, 12) << "brought within the machine's limit by the run";
    const auto missing = std::get<CliOptions>(parseArguments({"a"}));
    EXPECT_FALSE(missing.jobs.has_value());
}

} // namespace
} // namespace sonvark::cli
