#pragma once

#include "settings/ConversionChoices.h"
#include "settings/OptionValues.h"

#include <string>

namespace sonvark::settings {

struct StartupSettings {
    ConversionChoices choices;
    OptionValues options;
};

// The settings the main window starts with: the defaults, then setup.ini where present, an
// empty output folder replaced by the default one, and the values of options.ini.
[[nodiscard]] StartupSettings loadStartupSettings(const std::string& programFolder,
                                                  const std::string& defaultOutputFolder);

} // namespace sonvark::settings
