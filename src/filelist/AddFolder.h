#pragma once

#include "base/Host.h"
#include "filelist/FileList.h"
#include "filelist/FileSearch.h"
#include "platform/CodePage.h"

namespace sonvark::filelist {

// The add-a-folder command: the user picks a folder and every regular file of its tree joins
// the end of the list, each labelled with its path and its format. The placeholder shows
// "Searching Files..." while the search runs. The report names the folders whose files could
// not all be seen and the entries that are no regular files; the caller tells the user.
SearchReport AddFolder(FileList& list, Host& host, const platform::CodePage& codePage);

// The message the window shows when a search left something out.
[[nodiscard]] std::string searchReportMessage(const SearchReport& report);

} // namespace sonvark::filelist
