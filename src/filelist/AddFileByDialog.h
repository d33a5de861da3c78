#pragma once

#include "chrome/CommonDlgsW.h"
#include "filelist/FileList.h"
#include "filelist/NotAdded.h"
#include "filelist/PathStaging.h"

namespace sonvark::filelist {

// The media filter of the open dialog: 16 formats and "All Media Formats".
extern const char* const kMediaFilter;

// The add-a-file command: one file picked in the open dialog joins the end of the list, staged
// when its 8-bit path cannot name it. The dialog takes any path the file system accepts. A
// cancelled dialog changes nothing; a pick that cannot be added (not a regular file, a path
// the dialog could not return) changes nothing either and comes back with its reason, for the
// caller to tell the user.
[[nodiscard]] std::optional<NotAdded> AddFileByDialog(FileList& list, chrome::CommonDlgsW& dialogs,
                                                      PathStaging& staging);

inline constexpr const char* kPathTooLong = "the path is longer than the dialog can return";

} // namespace sonvark::filelist
