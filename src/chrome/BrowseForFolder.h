#pragma once

#include "base/Dialogs.h"
#include "platform/CodePage.h"

#include <optional>
#include <string>

namespace sonvark::chrome {

inline constexpr const char* kBrowseCaption = "Please select a folder:";

// The folder browser shared by the output folder selection and the add-a-folder command. The
// path comes back in its 8-bit form, so a folder whose name the code page cannot carry comes
// back with "?" in its place and then names nothing. Nothing when the user cancelled.
std::optional<std::string> browseForFolder(Dialogs& dialogs, const platform::CodePage& codePage);

} // namespace sonvark::chrome
