#include "settings/OptionsForm.h"

#include <gtest/gtest.h>

namespace sonvark::settings {
namespace {

OptionsFormState withTimes(std::array<std::string, 6> times, bool checked = true) {
    OptionsFormState state;
    state.cutterChecked = checked;
    state.timeBoxesEnabled = checked;
    state.times = std::move(times);
    return state;
}

TEST(OptionsFormOpen, ShowsStoredTimesOnlyWhenTheCutterIsOn) {
    struct Case {
        OptionValues stored;
        int soundIndex;
        bool checked;
        std::array<std::string, 6> times;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, false, {"0", "0", "0", "0", "0", "0"}},
        {{1, 1, 90, 3600}, 1, true, {"0", "1", "30", "1", "0", "0"}},
        {{0, 1, 3725, 59}, 0, true, {"1", "2", "5", "0", "0", "59"}},
        // Stored times are not shown while the cutter is off.
        {{1, 0, 90, 3600}, 1, false, {"0", "0", "0", "0", "0", "0"}},
        // Negative seconds are split by rounding down, as the dialog always did.
        {{0, 1, -5, 0}, 0, true, {"-1", "59", "55", "0", "0", "0"}},
        // A stored reminder the list has no entry for leaves the box without a selection.
        {{7, 0, 0, 0}, -1, false, {"0", "0", "0", "0", "0", "0"}},
    };
    for (const auto& c : cases) {
        const auto state = openOptionsForm(c.stored);
        EXPECT_EQ(state.soundReminderIndex, c.soundIndex);
        EXPECT_EQ(state.cutterChecked, c.checked);
        EXPECT_EQ(state.timeBoxesEnabled, c.checked);
        EXPECT_EQ(state.times, c.times);
    }
}

TEST(OptionsFormConfirm, RefusesMinutesAndSecondsAbove59InOrder) {
    struct Case {
        std::array<std::string, 6> times;
        const char* message;
        TimeBox focus;
    };
    const Case cases[] = {
        {{"0", "60", "0", "0", "0", "0"}, "Minutes must less than 60", TimeBox::FromM},
        {{"0", "60", "0", "0", "0", "75"}, "Minutes must less than 60", TimeBox::FromM},
        {{"0", "0", "75", "0", "60", "0"}, "Minutes must less than 60", TimeBox::ToM},
        {{"0", "0", "60", "0", "0", "75"}, "Seconds must less than 60", TimeBox::FromS},
        {{"0", "0", "0", "0", "0", "59.5"}, "Seconds must less than 60", TimeBox::ToS},
        {{"0", " 61 min", "0", "0", "0", "0"}, "Minutes must less than 60", TimeBox::FromM},
    };
    for (const auto& c : cases) {
        // The checks apply whether the cutter is on or off.
        for (bool checked : {true, false}) {
            const auto result = confirmOptionsForm(withTimes(c.times, checked), OptionValues{});
            ASSERT_TRUE(std::holds_alternative<OptionsFormError>(result));
            const auto& error = std::get<OptionsFormError>(result);
            EXPECT_EQ(error.text, c.message);
            EXPECT_EQ(error.title, "Min");
            EXPECT_EQ(error.icon, MessageIcon::Exclamation);
            EXPECT_EQ(error.focus, c.focus);
        }
    }
}

TEST(OptionsFormConfirm, ComposesSecondsFromTheBoxes) {
    struct Case {
        std::array<std::string, 6> times;
        bool checked;
        OptionValues expected;
    };
    const OptionValues stored{0, 0, 11, 22};
    const Case cases[] = {
        {{"0", "1", "30", "1", "0", "0"}, true, {0, 1, 90, 3600}},
        {{"0", "0", "-5", "0", "0", "10"}, true, {0, 1, -5, 10}},
        {{"0", "0", "0", "0", "0", "0"}, true, {0, 0, 0, 0}},
        {{"", "abc", " ", "0", "0", "0"}, true, {0, 0, 0, 0}},
        {{"1.5", "0", "0", "0", "0", "0.5"}, true, {0, 1, 5400, 0}},
        {{"0", "0", "2.5", "0", "0", "3.5"}, false, {0, 0, 2, 4}},
        // Too many hours for 32-bit seconds: the stored value stays.
        {{"600000", "0", "0", "1", "0", "0"}, true, {0, 1, 11, 3600}},
    };
    for (const auto& c : cases) {
        const auto result = confirmOptionsForm(withTimes(c.times, c.checked), stored);
        ASSERT_TRUE(std::holds_alternative<OptionValues>(result));
        const auto& values = std::get<OptionValues>(result);
        EXPECT_EQ(values.musicCutter, c.expected.musicCutter) << c.times[0] << c.times[2];
        EXPECT_EQ(values.cutterFrom, c.expected.cutterFrom) << c.times[0] << c.times[2];
        EXPECT_EQ(values.cutterDuration, c.expected.cutterDuration) << c.times[0] << c.times[2];
    }
}

TEST(OptionsFormConfirm, StoresTheSelectedReminder) {
    auto state = openOptionsForm(OptionValues{});
    state.soundReminderIndex = 1;
    const auto result = confirmOptionsForm(state, OptionValues{});
    ASSERT_TRUE(std::holds_alternative<OptionValues>(result));
    EXPECT_EQ(std::get<OptionValues>(result).soundReminder, 1);
}

TEST(OptionsFormConfirm, TheNumberingCheckBoxFollowsTheStoredSwitch) {
    for (const std::int16_t stored : {0, 1, 7}) {
        OptionValues values;
        values.numberPieces = stored;
        auto state = openOptionsForm(values);
        EXPECT_EQ(state.numberPiecesChecked, stored != 0) << stored;
        state.numberPiecesChecked = !state.numberPiecesChecked;
        const auto result = confirmOptionsForm(state, values);
        ASSERT_TRUE(std::holds_alternative<OptionValues>(result));
        EXPECT_EQ(std::get<OptionValues>(result).numberPieces, stored != 0 ? 0 : 1) << stored;
    }
}

TEST(OptionsFormCheckBox, EnablesTheBoxesAndKeepsTheirTexts) {
    auto state = openOptionsForm(OptionValues{0, 1, 90, 3600});
    setCutterChecked(state, false);
    EXPECT_FALSE(state.timeBoxesEnabled);
    EXPECT_EQ(state.time(TimeBox::FromS), "30");
    setCutterChecked(state, true);
    EXPECT_TRUE(state.timeBoxesEnabled);
}

} // namespace
} // namespace sonvark::settings
