/*
 * Gathers the values the window starts with: its conversion choices from setup.ini and its option
 * values from options.ini, both read in the program's folder.
 */
#include "app/settings/StartupSettings.h"

#include "app/settings/OptionsFile.h"
#include "app/settings/SetupFile.h"

namespace sonvark::settings {

StartupSettings loadStartupSettings(const std::string& programFolder,
                                    const std::string& defaultOutputFolder) {
    StartupSettings settings;
    settings.choices.outputFolder = defaultOutputFolder;
    SetupFile::inFolder(programFolder).readInto(settings.choices);
    // The default is set both before and after reading, so a setup.ini with no folder and one with
    // an empty folder both end with the default.
    if (settings.choices.outputFolder.empty()) {
        settings.choices.outputFolder = defaultOutputFolder;
    }
    OptionsFile::inFolder(programFolder).readInto(settings.options);
    return settings;
}

} // namespace sonvark::settings
