/*
 * Converts the stored options into the state of the options dialog's controls and back.
 * openOptionsForm fills the controls, setCutterChecked keeps the time boxes' enabled state in step
 * with the cutter check box, and confirmOptionsForm checks the minute and second boxes before it
 * builds the new values. Every time box is read as its text's leading number, so the boxes hold
 * text and never numbers. confirmOptionsForm starts from a copy of the stored values, so fields
 * the dialog does not show, such as filesAtOnce and existingSet, come back unchanged.
 */
#include "settings/OptionsForm.h"

#include "base/NumberText.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace sonvark::settings {

namespace {

constexpr const char* kMinutesMessage = "Minutes must less than 60";
constexpr const char* kSecondsMessage = "Seconds must less than 60";

// Hours, minutes and seconds of a stored number of seconds, each rounded down.
std::array<std::string, 3> splitSeconds(std::int32_t total) {
    // Example: 3725 seconds gives hours floor(1.03) = 1, minutes floor(125 / 60) = 2 and a rest of
    // 5, so the boxes show "1", "2" and "5".
    const double seconds = static_cast<double>(total);
    const double hours = std::floor(seconds / 3600.0);
    const double minutes = std::floor((seconds - hours * 3600.0) / 60.0);
    const double rest = std::floor(seconds - hours * 3600.0 - minutes * 60.0);
    auto text = [](double value) { return std::to_string(static_cast<std::int64_t>(value)); };
    return {text(hours), text(minutes), text(rest)};
}

double boxNumber(const OptionsFormState& state, TimeBox box) {
    return leadingNumber(state.time(box));
}

// Hours x 3600 + minutes x 60 + seconds, rounded; nothing when it does not fit 32 bits.
std::optional<std::int32_t> composeSeconds(const OptionsFormState& state, TimeBox hours,
                                           TimeBox minutes, TimeBox seconds) {
    // Example: boxes "1", "2" and "5" give 3600 + 120 + 5 = 3725; a box of "1.5" hours adds 5400
    // seconds.
    const double total = boxNumber(state, hours) * 3600.0 + boxNumber(state, minutes) * 60.0 +
                         boxNumber(state, seconds);
    const auto rounded = roundToInteger(total, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
    // A total outside the 32-bit range yields nothing, and confirmOptionsForm then keeps the
    // stored time.
    if (!rounded) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*rounded);
}

} // namespace

OptionsFormState openOptionsForm(const OptionValues& stored) {
    OptionsFormState state;
    // The stored value is the entry's place in the list; any other number selects nothing.
    state.soundReminderIndex =
        (stored.soundReminder == kSoundReminderOn || stored.soundReminder == kSoundReminderOff)
            ? stored.soundReminder
            : -1;
    state.cutterChecked = stored.musicCutter == 1;
    state.numberPiecesChecked = stored.numberPieces != 0;
    state.cutInPauseChecked = stored.cutInPause != 0;
    state.pauseWindowSeconds = usablePauseWindow(stored.pauseWindowSeconds);
    state.timeBoxesEnabled = state.cutterChecked;
    // With the cutter off the boxes keep their "0" defaults, so stored times are not shown until
    // the cutter is switched on again.
    if (state.cutterChecked) {
        const auto from = splitSeconds(stored.cutterFrom);
        const auto to = splitSeconds(stored.cutterDuration);
        state.times = {from[0], from[1], from[2], to[0], to[1], to[2]};
    }
    return state;
}

void setCutterChecked(OptionsFormState& state, bool checked) {
    state.cutterChecked = checked;
    state.timeBoxesEnabled = checked;
}

OptionsFormResult confirmOptionsForm(const OptionsFormState& entered, const OptionValues& stored) {
    struct Check {
        TimeBox box;
        const char* message;
    };
    // Checked in this order and only the first failure is reported, so a bad From minute hides a
    // bad To second. Hours have no upper limit, and "59.5" fails because it is above 59.
    static constexpr Check kChecks[] = {{TimeBox::FromM, kMinutesMessage},
                                        {TimeBox::ToM, kMinutesMessage},
                                        {TimeBox::FromS, kSecondsMessage},
                                        {TimeBox::ToS, kSecondsMessage}};
    for (const auto& check : kChecks) {
        if (boxNumber(entered, check.box) > 59) {
            OptionsFormError error;
            error.text = check.message;
            error.focus = check.box;
            return error;
        }
    }

    bool allZero = true;
    for (int box = 0; box < 6; ++box) {
        if (boxNumber(entered, static_cast<TimeBox>(box)) != 0) {
            allZero = false;
        }
    }
    // Six boxes that all read 0 store the cutter as off, even when its box is checked.
    const bool cutterOn = entered.cutterChecked && !allZero;

    OptionValues values = stored;
    // The list's place is what options.ini stores (kSoundReminderOn or kSoundReminderOff).
    values.soundReminder = static_cast<std::int16_t>(entered.soundReminderIndex);
    values.musicCutter = cutterOn ? 1 : 0;
    values.numberPieces = entered.numberPiecesChecked ? 1 : 0;
    values.cutInPause = entered.cutInPauseChecked ? 1 : 0;
    values.pauseWindowSeconds = usablePauseWindow(entered.pauseWindowSeconds);
    if (auto from = composeSeconds(entered, TimeBox::FromH, TimeBox::FromM, TimeBox::FromS)) {
        values.cutterFrom = *from;
    }
    if (auto duration = composeSeconds(entered, TimeBox::ToH, TimeBox::ToM, TimeBox::ToS)) {
        values.cutterDuration = *duration;
    }
    return values;
}

} // namespace sonvark::settings
