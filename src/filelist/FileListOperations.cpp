#include "filelist/FileListOperations.h"

namespace sonvark::filelist {

void removeSelectedEntry(FileList& list, std::optional<int> selectedRow) {
    if (selectedRow && *selectedRow >= 0 && *selectedRow < list.count()) {
        list.removeAt(*selectedRow);
    }
    if (list.empty()) {
        list.setPlaceholderVisible(true);
    }
}

void removeAllEntries(FileList& list) {
    // The list is one model that the view follows, so emptying it is a single step that needs
    // no pauses for the window in between.
    list.clear();
    list.setPlaceholderVisible(true);
    list.setPlaceholderCaption(kDropCaption);
}

} // namespace sonvark::filelist
