#pragma once

#include "chrome/CommonDlgsW.h"
#include "filelist/FileList.h"
#include "filelist/PathStaging.h"

namespace sonvark::filelist {

// The media filter of the open dialog: 16 formats and "All Media Formats".
extern const char* const kMediaFilter;

// The add-a-file command: one file picked in the open dialog joins the end of the list, staged
// when its 8-bit path cannot name it. A cancelled or failed dialog changes nothing.
void AddFileByDialog(FileList& list, chrome::CommonDlgsW& dialogs, PathStaging& staging);

} // namespace sonvark::filelist
