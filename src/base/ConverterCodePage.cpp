/*
 * Chooses the code page for the names passed to the converter.
 */
#include "base/ConverterCodePage.h"

#include "platform/FileSystem.h"

namespace sonvark {

std::string wideCommandLineMarker(const std::string& converterPath) {
    return converterPath + ".wide-command-line";
}

std::unique_ptr<platform::CodePage> converterCodePage(const std::string& converterPath,
                                                      std::unique_ptr<platform::CodePage> system) {
    // A system code page that keeps every path is used as it is.
    if (system->keepsEveryPath()) {
        return system;
    }
    // Only a marker that exists and is not a folder selects the wide code page.
    if (platform::isExistingNonFolder(wideCommandLineMarker(converterPath))) {
        return platform::makeWideConverterCodePage();
    }
    return system;
}

} // namespace sonvark
