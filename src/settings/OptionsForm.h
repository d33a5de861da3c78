#pragma once

#include "base/UserMessages.h"
#include "settings/OptionValues.h"

#include <array>
#include <string>
#include <variant>

namespace sonvark::settings {

// The six time boxes of the options dialog, in the order of the array below.
enum class TimeBox { FromH, FromM, FromS, ToH, ToM, ToS };

// What the options dialog's controls hold.
struct OptionsFormState {
    int soundReminderIndex = 0; // selected entry of the sound reminder box; -1 = none
    bool cutterChecked = false; // the music-cutter check box
    bool timeBoxesEnabled = false;
    std::array<std::string, 6> times = {"0", "0", "0", "0", "0", "0"}; // by TimeBox
    bool numberPiecesChecked = true; // "Number the pieces in their tags"
    bool cutInPauseChecked = false;  // "Cut in a pause near the split point"
    int pauseWindowSeconds = 10;     // the search window's spin box

    std::string& time(TimeBox box) { return times[static_cast<size_t>(box)]; }
    const std::string& time(TimeBox box) const { return times[static_cast<size_t>(box)]; }
};

// A refused OK: the message to show and the box that gets the focus.
struct OptionsFormError {
    std::string text;
    std::string title = "Min";
    MessageIcon icon = MessageIcon::Exclamation;
    TimeBox focus = TimeBox::FromM;
};

using OptionsFormResult = std::variant<OptionValues, OptionsFormError>;

// The controls as the dialog opens on the stored values.
[[nodiscard]] OptionsFormState openOptionsForm(const OptionValues& stored);

// The check box's click: the time boxes follow it, their texts stay.
void setCutterChecked(OptionsFormState& state, bool checked);

// OK: either the message of the first check that fails (nothing is to be changed or written)
// or the new values, which the dialog stores and writes to options.ini.
[[nodiscard]] OptionsFormResult confirmOptionsForm(const OptionsFormState& entered,
                                                   const OptionValues& stored);

} // namespace sonvark::settings
