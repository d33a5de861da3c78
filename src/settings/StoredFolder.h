#pragma once

#include <string>
#include <string_view>

namespace sonvark::settings {

enum class FolderStored { AsChosen, PreviousKept };

// The output folder that setup.ini is given on exit, and whether it is the chosen one.
struct [[nodiscard]] StoredFolder {
    std::string folder;
    FolderStored outcome = FolderStored::AsChosen;
};

// Whether a folder name survives its line of setup.ini: a line break (CR or LF) would end the
// line inside the name, and the next start would read another folder.
[[nodiscard]] bool canStoreFolder(std::string_view folder);

// The chosen folder when its name can be stored; otherwise the previous one, the folder the
// window started with, so that the next start never shows a folder the user did not choose.
// A previous name that cannot be stored either becomes empty, which the next start reads as
// the default output folder.
[[nodiscard]] StoredFolder storedFolder(const std::string& chosen, const std::string& previous);

} // namespace sonvark::settings
