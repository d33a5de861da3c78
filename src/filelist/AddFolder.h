#pragma once

#include "engine/Host.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"

namespace sonvark::filelist {

// The add-a-folder command: the user picks a folder and every file of its tree joins the end of
// the list, each labelled with its path and its format. The placeholder shows "Searching
// Files..." while the search runs.
void AddFolder(FileList& list, Host& host, const platform::CodePage& codePage);

} // namespace sonvark::filelist
