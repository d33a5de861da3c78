/*
 * Chooses the output folder written on exit: a name holding a CR or LF gives way to the previous
 * name, or else to an empty one.
 */
#include "settings/StoredFolder.h"

namespace sonvark::settings {

bool canStoreFolder(std::string_view folder) {
    return folder.find_first_of("\r\n") == std::string_view::npos;
}

StoredFolder storedFolder(const std::string& chosen, const std::string& previous) {
    if (canStoreFolder(chosen)) {
        return {chosen, FolderStored::AsChosen};
    }
    return {canStoreFolder(previous) ? previous : std::string(), FolderStored::PreviousKept};
}

} // namespace sonvark::settings
