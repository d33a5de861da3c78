#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonvark {

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;                                        // empty: the system's caption
    std::vector<std::pair<std::string, std::string>> filters; // description, pattern
    int selectedFilter = 0;                                   // 0-based
    std::string initialFolder;
    std::string initialName;
    std::string defaultExtension;
    bool allowMultiple = false;
};

// The dialogs through which the user chooses something. Each returns nothing when the user
// cancels it; a front end without dialogs answers every call that way.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The folder browser.
    virtual std::optional<std::string> browseForFolder(const std::string& caption) = 0;

    // A file dialog; the chosen full paths, UTF-8.
    virtual std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) = 0;

    // The colour dialog, RGB as 0x00BBGGRR like the system's colour values.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;
};

} // namespace sonvark
