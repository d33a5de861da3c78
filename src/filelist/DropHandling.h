#pragma once

#include "engine/Host.h"
#include "filelist/FileList.h"
#include "filelist/PathStaging.h"

#include <string>
#include <vector>

namespace sonvark::filelist {

// Files dropped on the overlay that covers the list during a drag, in their full names: each is
// queued through the staging and gets a row with its display text and the last 3 characters
// of its name. The placeholder is hidden when the list holds an entry. (The window hides the
// overlay itself; a drop that carries no files adds nothing.)
void DropOnOverlay(FileList& list, const std::vector<std::string>& fullNames, Host& host,
                   PathStaging& staging);

// Files dropped on the list view itself: queued and shown as they come.
void DropOnListView(FileList& list, const std::vector<std::string>& names, Host& host);

} // namespace sonvark::filelist
