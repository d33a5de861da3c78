#pragma once

#include "cli/CliOptions.h"
#include "settings/ConversionChoices.h"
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
};

// Tells for each setting where the value a run uses comes from. A value counts as the window's
// when its settings file gives a usable one, whether or not it equals the default.
[[nodiscard]] SettingOrigins settingOrigins(const CliOptions& options,
                                            const settings::SettingsFolders& folders);

// The settings a run uses, one line each with its origin, printed before the run starts, so
// that a value the user did not give is never used without a word. A value the chosen format
// does not use says so.
[[nodiscard]] std::string settingsText(const settings::ConversionChoices& choices,
                                       const SettingOrigins& origins);

} // namespace sonvark::cli
