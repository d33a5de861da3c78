#pragma once

#include "engine/Host.h"

#include <string>
#include <string_view>
#include <vector>

namespace sonvark::filelist {

// Appends the full path of every file below `folder` to `list`: first the files of the folder
// itself in the order the file system lists them, then the tree of each subfolder in turn,
// depth first. Only the first 200 subfolders of any one folder are searched. Links to folders
// are not followed, so a loop of links cannot keep the search going; a link to a file counts
// as a file. Pending events are processed as the search goes on.
void SearchFiles(const std::string& folder, std::vector<std::string>& list, Host& host);

// The text up to its last character that is neither NUL nor a blank; empty if there is none.
std::string TrimNulls(std::string_view text);

inline constexpr int kMaximumSubfoldersSearched = 200;

} // namespace sonvark::filelist
