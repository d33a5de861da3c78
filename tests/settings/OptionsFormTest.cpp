/*
 * Tests the options dialog's logic without a window. openOptionsForm turns stored OptionValues
 * into an OptionsFormState: check boxes, a reminder index and six time texts. Each test changes
 * that state as a user would, and confirmOptionsForm returns either new OptionValues or an
 * OptionsFormError that names a message and the box to focus. The six texts are the start's hours,
 * minutes and seconds, followed by the duration's, so 90 seconds shows as 0, 1, 30.
 * setCutterChecked only enables or disables the time boxes.
 */
#include "settings/OptionsForm.h"

#include <gtest/gtest.h>

namespace sonvark::settings {
namespace {

// Builds a state as if the user had typed the times, with the boxes enabled exactly when the
// cutter is checked, as setCutterChecked keeps them. Every other field keeps its default.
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
    // 3725 seconds splits into 1 hour (3600), 2 minutes (120) and 5 seconds. For -5, rounding down
    // gives -1 hour and leaves 3595 seconds, which is 59 minutes 55 seconds. The reminder index
    // equals the stored reminder while the list has that entry; stored 7 gives -1.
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
    // Both minute boxes are checked before either seconds box. In the third case the duration's 60
    // minutes is reported, although the start's 75 seconds come earlier on the form. 59.5 counts
    // as above 59, and " 61 min" is read by its leading number.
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
            // An error result carries no values, so the stored values passed in do not matter
            // here.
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
    // Stored values that differ from every expected result make the case that keeps a stored time
    // visible.
    const OptionValues stored{0, 0, 11, 22};
    // The seconds are the hours times 3600, plus the minutes times 60, plus the seconds, rounded
    // with halves going to the even number: 1.5 hours gives 5400, 0.5 gives 0, 2.5 gives 2 and 3.5
    // gives 4. Blank or non-numeric boxes count as 0. Negative seconds pass unchecked. musicCutter
    // follows the check box, while the times are saved either way. 600000 hours is 2.16e9 seconds,
    // beyond 2147483647, so the stored 11 is kept.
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
    // The index selected in the list is stored as the reminder value itself, so index 1 gives 1.
    auto state = openOptionsForm(OptionValues{});
    state.soundReminderIndex = 1;
    const auto result = confirmOptionsForm(state, OptionValues{});
    ASSERT_TRUE(std::holds_alternative<OptionValues>(result));
    EXPECT_EQ(std::get<OptionValues>(result).soundReminder, 1);
}

TEST(OptionsFormConfirm, TheNumberingCheckBoxFollowsTheStoredSwitch) {
    // Every nonzero stored switch, 7 included, shows as checked. Confirming writes the toggled box
    // back as only 0 or 1, never the stored 7.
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

// The pause switch follows the stored value, and a search window out of its range, stored by
// hand or entered, is brought within 1 to 60 seconds both ways.
TEST(OptionsFormConfirm, ThePauseSwitchAndItsWindowStayWithinTheirRange) {
    struct Case {
        std::int16_t storedSwitch;
        std::int32_t storedWindow;
        int shownWindow;
        int enteredWindow;
        std::int32_t savedWindow;
    };
    // The stored window is clamped when shown (0 and -5 become 1, 999 becomes 60), and the entered
    // window is clamped when saved (61 becomes 60, 0 becomes 1). Switch 3 shows as checked and
    // saves as 0 once toggled.
    const Case cases[] = {
        {0, 10, 10, 10, 10}, {1, 25, 25, 60, 60}, {1, 0, 1, 61, 60},
        {3, -5, 1, 0, 1},    {1, 999, 60, 1, 1},
    };
    for (const Case& c : cases) {
        OptionValues values;
        values.cutInPause = c.storedSwitch;
        values.pauseWindowSeconds = c.storedWindow;
        auto state = openOptionsForm(values);
        EXPECT_EQ(state.cutInPauseChecked, c.storedSwitch != 0) << c.storedSwitch;
        EXPECT_EQ(state.pauseWindowSeconds, c.shownWindow) << c.storedWindow;
        // Toggling the box shows that the saved switch comes from the state, not from the stored
        // values passed in.
        state.cutInPauseChecked = !state.cutInPauseChecked;
        state.pauseWindowSeconds = c.enteredWindow;
        const auto result = confirmOptionsForm(state, values);
        ASSERT_TRUE(std::holds_alternative<OptionValues>(result));
        EXPECT_EQ(std::get<OptionValues>(result).cutInPause, c.storedSwitch != 0 ? 0 : 1);
        EXPECT_EQ(std::get<OptionValues>(result).pauseWindowSeconds, c.savedWindow)
            << c.enteredWindow;
    }
}

TEST(OptionsFormCheckBox, EnablesTheBoxesAndKeepsTheirTexts) {
    auto state = openOptionsForm(OptionValues{0, 1, 90, 3600});
    // Turning the cutter off only disables the boxes: the start's 30 seconds, from the stored 90,
    // is still in its box.
    setCutterChecked(state, false);
    EXPECT_FALSE(state.timeBoxesEnabled);
    EXPECT_EQ(state.time(TimeBox::FromS), "30");
    setCutterChecked(state, true);
    EXPECT_TRUE(state.timeBoxesEnabled);
}

} // namespace
} // namespace sonvark::settings
