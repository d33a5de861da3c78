#pragma once

#include "base/Host.h"
#include "filelist/NotAdded.h"

#include <string>
#include <string_view>
#include <vector>

namespace sonvark::filelist {

// What a folder search left out: each folder that could not be listed (with the system's
// reason), each folder on another file system, which the search does not enter, and each entry
// that is neither a folder nor a regular file (a named pipe, a device, a link to one, a link
// that leads nowhere). A search whose report is empty has found every file of the tree.
struct [[nodiscard]] SearchReport {
    std::vector<NotAdded> skippedFolders;
    std::vector<NotAdded> notRegularFiles;

    bool empty() const { return skippedFolders.empty() && notRegularFiles.empty(); }
};

// Appends the full path of every regular file below `folder` to `list`: first the files of the
// folder itself in the order the file system lists them, then the tree of each subfolder in
// turn, depth first. Every subfolder is searched, however many there are. Links to folders are
// not followed and a folder met again below itself is not entered, so a loop cannot keep the
// search going; a link to a regular file counts as a file. Named pipes, devices and sockets,
// and links to them, are left out and reported: reading one could block or never end. Nothing
// is opened but folders. Paths are kept as the bytes the file system gave. Pending events are
// processed as the search goes on.
SearchReport SearchFiles(const std::string& folder, std::vector<std::string>& list, Host& host);

// The text up to its last character that is not NUL; empty if there is none. Only the NULs
// that pad a fixed-size name buffer go: blanks belong to the name.
std::string TrimNulls(std::string_view text);

inline constexpr const char* kOtherFileSystem = "on another file system, not searched";

} // namespace sonvark::filelist
