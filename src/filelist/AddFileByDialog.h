#pragma once

#include "chrome/FileDialogs.h"
#include "filelist/FileList.h"
#include "filelist/NotAdded.h"
#include "filelist/PathStaging.h"

#include <vector>

namespace sonvark::filelist {

// The add-files command: the files picked in the open dialog, one or several, join the end of
// the list in the order the dialog gives them, each staged when its 8-bit path cannot name it.
// The dialog starts on the filter of every supported file and takes any path the file system
// accepts. A cancelled dialog changes nothing; a pick that cannot be added (not a regular file,
// names the dialog could not return) is left out and comes back with its reason, for the
// caller to tell the user; the other picks are added.
[[nodiscard]] std::vector<NotAdded> addFileByDialog(FileList& list, chrome::FileDialogs& dialogs,
                                                    PathStaging& staging);

inline constexpr const char* kPathTooLong = "the path is longer than the dialog can return";

} // namespace sonvark::filelist
