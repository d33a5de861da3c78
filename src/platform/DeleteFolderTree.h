#pragma once

#include <functional>
#include <string>

namespace sonvark::platform {

// Deletes a folder with everything in it: read-only and hidden files, nested folders (made
// writable and searchable on the way down), links. A link is removed itself and never
// followed, neither inside the tree nor at `path`: when `path` is a link, a file or missing,
// nothing at all is deleted. Every folder is read once, so an entry that cannot be deleted
// stays behind and the rest goes on; folders nested deeper than a fixed limit, and folders of
// another file system mounted inside the tree, stay as well. `afterEachEntry` runs after each
// entry (the window uses it to process pending events). With `root` Kept the folder at `path`
// itself stays, emptied: a folder that is never given up cannot be taken over by somebody else
// in between.
enum class TreeRoot { Removed, Kept };
void deleteFolderTree(const std::string& path, const std::function<void()>& afterEachEntry = {},
                      TreeRoot root = TreeRoot::Removed);

} // namespace sonvark::platform
