#include "cli/CliOptions.h"
#include "cli/CliProgram.h"
#include "cli/SettingsLine.h"
#include "settings/SettingLists.h"
#include "settings/SettingsFolders.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace sonvark::cli {
namespace {

using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

CliOptions parsedOptions(const std::vector<std::string>& arguments) {
    auto result = parseArguments(arguments);
    if (auto* error = std::get_if<UsageError>(&result)) {
        ADD_FAILURE() << "refused: " << error->message;
        return {};
    }
    return std::get<CliOptions>(result);
}

TEST(CliShortOptions, EachShortOptionSetsWhatItsLongOptionSets) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<bool(const CliOptions&)> holds;
    };
    const Case cases[] = {
        {{"-f", "ogg", "a"}, [](const CliOptions& o) { return o.formatIndex == 2; }},
        {{"-fogg", "a"}, [](const CliOptions& o) { return o.formatIndex == 2; }},
        {{"-b", "320", "a"}, [](const CliOptions& o) { return o.bitrateIndex == 11; }},
        {{"-r", "8000", "a"}, [](const CliOptions& o) { return o.rateIndex == 7; }},
        {{"-c", "mono", "a"}, [](const CliOptions& o) { return o.channelIndex == 0; }},
        {{"-s", "5m", "a"},
         [](const CliOptions& o) { return o.splitText == "5" && o.unitIndex == 1; }},
        {{"-o", "/out", "a"}, [](const CliOptions& o) { return o.outputFolder == "/out"; }},
        // A file after "--" that looks like a short option stays a file.
        {{"--", "-f"},
         [](const CliOptions& o) { return o.inputs == std::vector<std::string>{"-f"}; }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.holds(parsedOptions(c.arguments))) << c.arguments.front();
    }

    const auto refused = [](const std::vector<std::string>& arguments) {
        auto result = parseArguments(arguments);
        auto* error = std::get_if<UsageError>(&result);
        return error != nullptr ? error->message : std::string("(accepted)");
    };
    EXPECT_EQ(refused({"-x", "a"}),
              "unknown option \"-x\". A file whose name starts with \"-\" goes after \"--\".");
    EXPECT_EQ(refused({"a", "-f"}), "--format needs a value.");
    EXPECT_NE(refused({"-f", "mp4", "a"}).find("\"mp4\" is not allowed"), std::string::npos);
}

// Each value says where it came from: an option, the window's saved settings (a value equal to
// the default still counts as saved) or the default. A value the format ignores says so.
TEST(CliSettingsLine, EveryValueNamesItsOrigin) {
    TemporaryFolder root;
    makeFolder(root / "config");
    // The bitrate saved is the default one: it is still the window's.
    writeFile(root / "config/setup.ini", "\"7\"\r\n\"3\"\r\n\r\n\"/saved/out\"\r\n\"6\"\r\n");
    const settings::SettingsFolders folders{root / "config", root / "program"};
    const CliOptions options = parsedOptions({"-c", "mono", "a.wav"});

    const SettingOrigins origins = settingOrigins(options, folders);
    EXPECT_EQ(origins.format, Origin::Window);
    EXPECT_EQ(origins.bitrate, Origin::Window);
    EXPECT_EQ(origins.rate, Origin::Window);
    EXPECT_EQ(origins.channels, Origin::Option);
    EXPECT_EQ(origins.pieceLength, Origin::Default);
    EXPECT_EQ(origins.output, Origin::Window);

    settings::ConversionChoices choices;
    choices.formatIndex = 6; // AAC reads the bitrate only
    choices.rateIndex = 3;
    choices.channelIndex = 0;
    choices.outputFolder = "/saved/out";
    settings::OptionValues runOptions;
    runOptions.filesAtOnce = 1;
    runOptions.cutInPause = 1;
    runOptions.pauseWindowSeconds = 90; // an edited file's value is used within 1 to 60
    EXPECT_EQ(settingsText(choices, runOptions, origins),
              "Settings:\n"
              "  Format:       AAC  (the window's settings)\n"
              "  Bitrate:      128 kbit/s  (the window's settings)\n"
              "  Sample rate:  24000 Hz  (the window's settings; not used by AAC)\n"
              "  Channels:     Mono  (option; not used by AAC)\n"
              "  Piece length: 30 seconds  (default)\n"
              "  Cut in pause: yes, looking back up to 60 s  (default)\n"
              "  Numbering:    track n/N and \"Title (n/N)\" in the tags  (default)\n"
              "  Files at once: 1  (default)\n"
              "  Output:       /saved/out  (the window's settings)\n"
              "  Existing:     replace an older set of a file's pieces whole, once the new one "
              "is complete  (default)\n");

    // Without any settings file everything not given is the default.
    const SettingOrigins none = settingOrigins(options, {root / "nothing", root / "nothing"});
    EXPECT_EQ(none.format, Origin::Default);
    EXPECT_EQ(none.output, Origin::Default);
    EXPECT_EQ(none.channels, Origin::Option);
}

// "As the source" is shown as the list shows it, without a unit.
TEST(CliSettingsLine, AsTheSourceIsShownWithoutAUnit) {
    settings::ConversionChoices choices;
    choices.formatIndex = 2; // OGG reads the channels only
    choices.rateIndex = settings::kSourceRate;
    choices.channelIndex = settings::kSourceChannels;
    const std::string text = settingsText(choices, {}, {});
    EXPECT_NE(text.find("  Sample rate:  As the source  (default; not used by OGG)\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  Channels:     As the source  (default)\n"), std::string::npos) << text;
}

// The Setting dialog's values are the window's once it wrote options.ini, unless an option
// gives them for this run.
TEST(CliSettingsLine, TheSettingDialogsValuesNameTheirOriginToo) {
    TemporaryFolder root;
    makeFolder(root / "config");
    writeFile(root / "config/options.ini", "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n");
    const settings::SettingsFolders folders{root / "config", root / "program"};
    const SettingOrigins stored = settingOrigins(parsedOptions({"a.wav"}), folders);
    EXPECT_EQ(stored.numbering, Origin::Window);
    EXPECT_EQ(stored.pauseCuts, Origin::Window);
    EXPECT_EQ(stored.filesAtOnce, Origin::Default);
    const SettingOrigins given = settingOrigins(
        parsedOptions({"--no-numbering", "--cut-in-pause", "-j", "1", "a.wav"}), folders);
    EXPECT_EQ(given.numbering, Origin::Option);
    EXPECT_EQ(given.pauseCuts, Origin::Option);
    EXPECT_EQ(given.filesAtOnce, Origin::Option);
}

// The piece length is echoed as the run cuts it: rounded to a whole number first, halves to the
// even neighbour, as the window's split box is read.
TEST(CliSettingsLine, ThePieceLengthIsTheLengthTheRunCuts) {
    const struct {
        const char* text;
        int unit;
        const char* shown;
    } cases[] = {
        {"30", 0, "30 seconds"},
        {"1", 1, "1 minute"},
        {"1.5", 1, "2 minutes (1.5 rounded as the window does)"},
        {"2.5", 1, "2 minutes (2.5 rounded as the window does)"},
        {"1", 2, "1 hour"},
        {"0.6", 2, "1 hour (0.6 rounded as the window does)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pieceLengthText(c.text, c.unit), c.shown) << c.text;
    }
}

} // namespace
} // namespace sonvark::cli
