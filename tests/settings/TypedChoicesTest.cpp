#include "settings/TypedChoices.h"

#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

namespace sonvark::settings {
namespace {

// Every index of every list with the value it stands for, written out by hand, and held against
// the stored lists' own text, so that neither the lists nor the conversion can move alone.
TEST(TypedChoices, EveryIndexOfEveryListGivesTheValueItsItemNames) {
    constexpr std::array<int, 12> bitrates = {32, 48, 56, 64, 80, 96, 112, 128, 192, 224, 256, 320};
    static_assert(bitrates.size() == kBitrates.size());
    for (size_t i = 0; i < bitrates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bitrateAt(int(i)), bitrates[i]);
        EXPECT_EQ(std::to_string(bitrateAt(int(i))), kBitrates[i]);
    }

    // Index 6 was 12050 Hz once, which FFmpeg's MP3 encoder refuses.
    constexpr std::array<int, 8> rates = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 8000};
    static_assert(rates.size() == kSampleRates.size());
    for (size_t i = 0; i < rates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rateAt(int(i)), rates[i]);
        EXPECT_EQ(std::to_string(rateAt(int(i))), kSampleRates[i]);
    }

    constexpr std::array<std::pair<std::string_view, int>, 2> channels = {
        {{"Mono", 1}, {"Stereo", 2}}};
    static_assert(channels.size() == kChannels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kChannels[i], channels[i].first);
        EXPECT_EQ(channelsAt(int(i)), channels[i].second);
    }

    constexpr std::array<std::pair<std::string_view, Unit>, 5> units = {
        {{"Seconds", Unit::seconds},
         {"Minutes", Unit::minutes},
         {"Hours", Unit::hours},
         {"Chapters", Unit::chapters},
         {"Whole file", Unit::wholeFile}}};
    static_assert(units.size() == kUnits.size());
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kUnits[i], units[i].first);
        EXPECT_EQ(unitAt(int(i)), units[i].second);
    }
    EXPECT_EQ(static_cast<int>(Unit::seconds), 1);
    EXPECT_EQ(static_cast<int>(Unit::minutes), 60);
    EXPECT_EQ(static_cast<int>(Unit::hours), 3600);
    EXPECT_FALSE(isTimeUnit(Unit::chapters));
    EXPECT_FALSE(isTimeUnit(Unit::wholeFile));

    constexpr std::array<std::pair<std::string_view, Format>, 10> formats = {{
        {"MP3", Format::mp3},
        {"WMA", Format::wma},
        {"OGG", Format::ogg},
        {"WAV", Format::wav},
        {"FLAC", Format::flac},
        {"AC3", Format::ac3},
        {"AAC", Format::aac},
        {"AMR", Format::amr},
        {"MPG", Format::mpg},
        {"Original (no re-encoding)", Format::original},
    }};
    static_assert(formats.size() == kFormats.size());
    for (size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kFormats[i], formats[i].first);
        EXPECT_EQ(formatAt(int(i)), formats[i].second);
    }
}

// No selection (-1) and an index beyond a list, as a settings file may hold, stand for the
// items the window selects at start-up.
TEST(TypedChoices, AnIndexOutsideItsListGivesTheStartUpItem) {
    for (const int index : {-1, -7, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(formatAt(index), Format::mp3);
        EXPECT_EQ(bitrateAt(index), 128);
        EXPECT_EQ(rateAt(index), 44100);
        EXPECT_EQ(channelsAt(index), 2);
    }
    EXPECT_EQ(bitrateAt(int(kBitrates.size())), 128);
    EXPECT_EQ(rateAt(int(kSampleRates.size())), 44100);
    EXPECT_EQ(channelsAt(int(kChannels.size())), 2);
    EXPECT_EQ(formatAt(int(kFormats.size())), Format::mp3);
}

// The piece length's unit has always been read as seconds for 0, minutes for 1 and hours for
// any other index, no selection included; the typed unit keeps that beside the two new units.
TEST(TypedChoices, AUnitIndexOutsideItsListGivesHours) {
    for (const int index : {-1, 2, 5, 99}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(unitAt(index), Unit::hours);
    }
}

TEST(TypedChoices, TheChoicesOfTheBoxesBecomeOneTypedSet) {
    ConversionChoices choices;
    EXPECT_EQ(typedChoices(choices), (TypedChoices{Format::mp3, 128, 44100, 2}));

    choices.formatIndex = 7;
    choices.bitrateIndex = 0;
    choices.rateIndex = 6;
    choices.channelIndex = 0;
    EXPECT_EQ(typedChoices(choices), (TypedChoices{Format::amr, 32, 12000, 1}));

    choices.formatIndex = kOriginalFormat;
    choices.bitrateIndex = -1;
    choices.rateIndex = 8;
    choices.channelIndex = 2;
    EXPECT_EQ(typedChoices(choices), (TypedChoices{Format::original, 128, 44100, 2}));
}

TEST(TypedChoices, AStoredOptionIsOnForAnyValueButZero) {
    EXPECT_FALSE(isOn(0));
    EXPECT_TRUE(isOn(1));
    EXPECT_TRUE(isOn(-1));
    EXPECT_TRUE(isOn(2));
}

} // namespace
} // namespace sonvark::settings
