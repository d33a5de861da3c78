/*
 * Handles the output folder's Browse button. The chosen folder is checked through its 8-bit form,
 * and the default folder takes its place, with a message, when that form names no folder.
 */
#include "chrome/OutputFolderSelection.h"

#include "chrome/BrowseForFolder.h"
#include "platform/FileSystem.h"

namespace sonvark::chrome {

bool folderExists(const std::string& path, const platform::CodePage& codePage) {
    return platform::isDirectory(codePage.eightBitForm(path));
}

std::string fallbackMessage(const std::string& defaultOutputFolder) {
    return "The path has unknown characters.\r\nChanged to the default path " +
           defaultOutputFolder + ".";
}

std::string selectOutputFolder(Host& host, const platform::CodePage& codePage,
                               const std::string& defaultOutputFolder) {
    // A cancel turns into the default folder, which is then tested like a chosen one. A default
    // that does not exist is still returned, after the message.
    const std::string chosen = browseForFolder(host, codePage).value_or(defaultOutputFolder);
    if (folderExists(chosen, codePage)) {
        return chosen;
    }
    host.showMessage(fallbackMessage(defaultOutputFolder), "Path", MessageIcon::None);
    return defaultOutputFolder;
}

} // namespace sonvark::chrome
