#pragma once

#include "cli/CliOptions.h"
#include "settings/ConversionChoices.h"
#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"

#include <string>

namespace sonvark::cli {

// Where a setting of a run came from: an option on the command line, the settings the window
// saved, or the program's default.
enum class Origin { Option, Window, Default };

struct SettingOrigins {
    Origin format = Origin::Default;
    Origin bitrate = Origin::Default;
    Origin rate = Origin::Default;
    Origin channels = Origin::Default;
    Origin pieceLength = Origin::Default;
    Origin output = Origin::Default;
    // The Setting dialog's values, from options.ini: files at once, numbering, pause cuts.
    Origin filesAtOnce = Origin::Default;
    Origin numbering = Origin::Default;
    Origin pauseCuts = Origin::Default;
    Origin existingSet = Origin::Default;
};

// Tells for each setting where the value a run uses comes from. A value counts as the window's
// when its settings file gives a usable one, whether or not it equals the default.
[[nodiscard]] SettingOrigins settingOrigins(const CliOptions& options,
                                            const settings::SettingsFolders& folders);

// Every setting a run uses, one line each with its origin, printed before the run starts, so
// that a value the user did not give is never used without a word: the window's boxes from the
// choices, the Setting dialog's values from the run's options. A value the chosen format does
// not use says so. The piece length is the one the run cuts, after the window's rounding.
[[nodiscard]] std::string settingsText(const settings::ConversionChoices& choices,
                                       const settings::OptionValues& runOptions,
                                       const SettingOrigins& origins);

// The piece length as the run uses it, in the unit chosen: "2 minutes (1.5 rounded as the
// window does)", or "30 seconds" when nothing was rounded. A text that is no number is shown
// as it is.
[[nodiscard]] std::string pieceLengthText(const std::string& splitText, int unitIndex);

} // namespace sonvark::cli
