#include "settings/StartupSettings.h"

#include "settings/OptionsFile.h"
#include "settings/SetupFile.h"

namespace sonvark::settings {

StartupSettings loadStartupSettings(const std::string& programFolder,
                                    const std::string& defaultOutputFolder) {
    StartupSettings settings;
    settings.choices.outputFolder = defaultOutputFolder;
    // A missing file leaves the defaults, which is just what a first start shows.
    (void)SetupFile::inFolder(programFolder).readInto(settings.choices);
    if (settings.choices.outputFolder.empty()) {
        settings.choices.outputFolder = defaultOutputFolder;
    }
    (void)OptionsFile::inFolder(programFolder).readInto(settings.options);
    return settings;
}

} // namespace sonvark::settings
