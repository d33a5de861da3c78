#include "engine/ffmpeg/FormatBoxes.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <functional>

namespace sonvark::engine {
namespace {

using Choose = std::function<void(settings::ConversionChoices&)>;

// Whether the format's command line changes when the start-up choices are changed as given.
// The boxes' indices go through the one conversion to typed values, as a run's do.
bool commandChanges(int formatIndex, const Choose& change) {
    settings::ConversionChoices choices;
    choices.formatIndex = formatIndex;
    ConverterSettings settings;
    settings.programFolder = "/opt/sonvark";
    settings.stagingFolder = "/tmp/sonvark-1000";
    settings.input = "/music/a.wav";
    settings.outputFolder = "/home/u/output";
    settings.audio = settings::typedChoices(choices);
    const PieceLength length = PieceLength().next("30", settings::Unit::seconds);
    ConverterSettings changed = settings;
    change(choices);
    changed.audio = settings::typedChoices(choices);
    return conversionCommand(changed, length).arguments !=
           conversionCommand(settings, length).arguments;
}

// Whether some value of a list makes another command: the box is read.
bool someIndexChanges(int formatIndex, size_t count, const std::function<Choose(int)>& choose) {
    for (int index = 0; index < static_cast<int>(count); ++index) {
        if (commandChanges(formatIndex, choose(index))) {
            return true;
        }
    }
    return false;
}

// The table the window disables its boxes by is held against the command lines themselves, for
// every format and every box, so that a change to a command line that reads another box, or
// stops reading one, cannot leave the window enabling the wrong boxes.
TEST(FormatBoxesTest, TheBoxesAFormatUsesAreTheOnesItsCommandLineReads) {
    for (int format = -1; format < static_cast<int>(settings::kFormats.size()); ++format) {
        SCOPED_TRACE("format index " + std::to_string(format));
        const FormatBoxes read{
            someIndexChanges(format, settings::kBitrates.size(),
                             [](int i) { return [i](auto& c) { c.bitrateIndex = i; }; }),
            someIndexChanges(format, settings::kSampleRates.size(),
                             [](int i) { return [i](auto& c) { c.rateIndex = i; }; }),
            someIndexChanges(format, settings::kChannels.size(),
                             [](int i) { return [i](auto& c) { c.channelIndex = i; }; }),
        };
        const FormatBoxes used = boxesUsedBy(settings::formatAt(format));
        EXPECT_EQ(used.bitrate, read.bitrate);
        EXPECT_EQ(used.sampleRate, read.sampleRate);
        EXPECT_EQ(used.channels, read.channels);
    }
}

TEST(FormatBoxesTest, FormatsThatIgnoreTheBoxesAsUsersMeetThem) {
    struct Case {
        const char* format;
        FormatBoxes used;
    };
    const Case cases[] = {
        {"MP3", {true, true, true}},
        {"WMA", {false, false, false}},
        // OGG is two channels, or one for Mono, or the input's own for "As the source".
        {"OGG", {false, false, true}},
        {"WAV", {false, false, false}},
        {"FLAC", {false, false, false}},
        {"AC3", {false, false, false}},
        {"AAC", {true, false, false}},
        {"MPG", {true, true, true}},
        {"Original (no re-encoding)", {false, false, false}},
    };
    for (const auto& c : cases) {
        int index = 0;
        while (settings::kFormats[static_cast<size_t>(index)] != c.format) {
            ++index;
        }
        EXPECT_EQ(boxesUsedBy(settings::formatAt(index)), c.used) << c.format;
    }
}

} // namespace
} // namespace sonvark::engine
