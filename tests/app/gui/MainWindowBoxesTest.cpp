// The bitrate, sample rate and channel boxes follow the chosen format: a box whose value the
// format's command line ignores is disabled, and keeps its value for the next format.
#include "MainWindowTestWorld.h"

#include "settings/SettingLists.h"

#include <QComboBox>
#include <QLineEdit>

namespace sonvark::app::testing {
namespace {

TEST(MainWindowBoxes, BoxesAFormatIgnoresAreDisabledAndKeepTheirValues) {
    WindowWorld world;
    auto window = world.open();
    auto& format = child<QComboBox>(*window, "cmbOF");
    auto& bitrate = child<QComboBox>(*window, "cmbBR");
    auto& rate = child<QComboBox>(*window, "cmbR");
    auto& channels = child<QComboBox>(*window, "cmbChannel");

    struct Case {
        const char* format;
        bool bitrate;
        bool rate;
        bool channels;
    };
    const Case cases[] = {
        {"OGG", false, false, true},   {"MP3", true, true, true},
        {"WMA", false, false, false},  {"WAV", false, false, false},
        {"FLAC", false, false, false}, {"AC3", false, false, false},
        {"AAC", true, false, false},   {"AMR", false, false, false},
        {"MPG", true, true, true},     {"Original (no re-encoding)", false, false, false},
    };
    // Values that are not the start-up ones, so that a box that lost its value would show.
    bitrate.setCurrentIndex(11);
    rate.setCurrentIndex(6);
    channels.setCurrentIndex(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        format.setCurrentIndex(format.findText(QString::fromLatin1(c.format)));
        ASSERT_EQ(format.currentText(), QString::fromLatin1(c.format));
        EXPECT_EQ(bitrate.isEnabled(), c.bitrate);
        EXPECT_EQ(rate.isEnabled(), c.rate);
        EXPECT_EQ(channels.isEnabled(), c.channels);

        const settings::ConversionChoices choices = window->windowModel().currentChoices();
        EXPECT_EQ(choices.bitrateIndex, 11);
        EXPECT_EQ(choices.rateIndex, 6);
        EXPECT_EQ(choices.channelIndex, 0);
    }
}

// The whole file reads no length, so its box is disabled then; chapters read it as a count.
TEST(MainWindowBoxes, TheLengthBoxIsDisabledOnlyForTheWholeFileAndKeepsItsText) {
    WindowWorld world;
    auto window = world.open();
    auto& unit = child<QComboBox>(*window, "cmbUnit");
    auto& split = child<QLineEdit>(*window, "txtSplit");
    split.setText(QStringLiteral("7"));
    const std::pair<const char*, bool> cases[] = {{"Whole file", false},
                                                  {"Chapters", true},
                                                  {"Hours", true},
                                                  {"Whole file", false},
                                                  {"Seconds", true}};
    for (const auto& [name, enabled] : cases) {
        SCOPED_TRACE(name);
        unit.setCurrentIndex(unit.findText(QString::fromLatin1(name)));
        ASSERT_EQ(unit.currentText(), QString::fromLatin1(name));
        EXPECT_EQ(split.isEnabled(), enabled);
        const settings::ConversionChoices choices = window->windowModel().currentChoices();
        EXPECT_EQ(choices.splitText, "7");
        EXPECT_EQ(choices.unitIndex, unit.currentIndex());
    }
}

} // namespace
} // namespace sonvark::app::testing
