#include "settings/StartupSettings.h"

#include "settings/OptionsFile.h"
#include "settings/SetupFile.h"

namespace sonvark::settings {

StartupSettings loadStartupSettings(const SettingsFolders& folders,
                                    const std::string& defaultOutputFolder) {
    StartupSettings settings;
    settings.choices.outputFolder = defaultOutputFolder;
    // A missing file leaves the defaults, which is just what a first start shows.
    (void)SetupFile(folders.readPath(kSetupFileName)).readInto(settings.choices);
    if (settings.choices.outputFolder.empty()) {
        settings.choices.outputFolder = defaultOutputFolder;
    }
    (void)PieceFile(folders.readPath(kPieceFileName)).readInto(settings.choices);
    (void)OptionsFile(folders.readPath(kOptionsFileName)).readInto(settings.options);
    return settings;
}

} // namespace sonvark::settings
