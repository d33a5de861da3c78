/*
 * Lets the user pick a folder and gives it back in its 8-bit form, or nothing when the dialog was
 * cancelled or returned an empty path.
 */
#include "chrome/BrowseForFolder.h"

namespace sonvark::chrome {

std::optional<std::string> browseForFolder(Dialogs& dialogs, const platform::CodePage& codePage) {
    const auto chosen = dialogs.browseForFolder(kBrowseCaption);
    if (!chosen || chosen->empty()) {
        return std::nullopt;
    }
    return codePage.eightBitForm(*chosen);
}

} // namespace sonvark::chrome
