#pragma once

#include "base/Host.h"
#include "platform/CodePage.h"

#include <string>

namespace sonvark::chrome {

// True when the path's 8-bit form names an existing folder.
bool folderExists(const std::string& path, const platform::CodePage& codePage);

// The "Browse" button: the user picks the output folder. The result is the new text of the
// output folder box: the chosen folder when its 8-bit path names a folder, otherwise the
// default folder, announced by a message unless the user cancelled and the default exists.
std::string selectOutputFolder(Host& host, const platform::CodePage& codePage,
                               const std::string& defaultOutputFolder);

// The message shown when the selection falls back to the default folder.
std::string fallbackMessage(const std::string& defaultOutputFolder);

} // namespace sonvark::chrome
