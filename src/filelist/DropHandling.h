#pragma once

#include "filelist/FileList.h"
#include "filelist/NotAdded.h"
#include "filelist/PathStaging.h"

#include <string>
#include <vector>

namespace sonvark::filelist {

// What a drop brings, parted: the folders (links to folders too), whose trees are searched as
// Add Folder searches the folder it is given, and every other name, in the order of the drop.
struct DroppedNames {
    std::vector<std::string> folders;
    std::vector<std::string> others;
};
[[nodiscard]] DroppedNames partDroppedFolders(const std::vector<std::string>& names);

// Files dropped on the overlay that covers the list during a drag, in their full names: each
// regular file (links followed) is queued through the staging and gets a row with its display
// text and the last 3 characters of its name. Anything else (a folder, a named pipe, a device,
// a name that names nothing) is not added and comes back with its reason, for the caller to
// tell the user. The placeholder is hidden when the list holds an entry. (The window hides the
// overlay itself; a drop that carries no files adds nothing.)
[[nodiscard]] std::vector<NotAdded>
dropOnOverlay(FileList& list, const std::vector<std::string>& fullNames, PathStaging& staging);

// Files dropped on the list view itself: regular files are queued as they come; the rest come
// back as above.
[[nodiscard]] std::vector<NotAdded> dropOnListView(FileList& list,
                                                   const std::vector<std::string>& names);

// The message the window shows when dropped or picked paths were not added.
[[nodiscard]] std::string notAddedFilesMessage(const std::vector<NotAdded>& paths);

} // namespace sonvark::filelist
