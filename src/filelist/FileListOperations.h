#pragma once

#include "filelist/FileList.h"

#include <optional>

namespace sonvark::filelist {

// Removes the selected row (0-based) and its queue entry; nothing when no row is selected.
// The placeholder is shown when the list has become empty.
void removeSelectedEntry(FileList& list, std::optional<int> selectedRow);

// Empties the file list and shows the placeholder with its usual caption.
void removeAllEntries(FileList& list);

} // namespace sonvark::filelist
