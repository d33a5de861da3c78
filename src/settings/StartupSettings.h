#pragma once

#include "settings/ConversionChoices.h"
#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"

#include <string>

namespace sonvark::settings {

struct StartupSettings {
    ConversionChoices choices;
    OptionValues options;
};

// The settings the main window starts with: the defaults, then setup.ini where present, an
// empty output folder replaced by the default one, the piece length and its unit, and the
// values of options.ini. Each file is read where the settings folders find it.
[[nodiscard]] StartupSettings loadStartupSettings(const SettingsFolders& folders,
                                                  const std::string& defaultOutputFolder);

} // namespace sonvark::settings
