#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonvark {

enum class MessageIcon { None, Error, Exclamation, Information };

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

// The narrow interface through which the core reaches the user interface. The Qt front end
// implements it once, the command-line front end once more, and tests with a stub. Nothing in
// the core talks to a window in any other way.
class Host {
public:
    virtual ~Host() = default;

    // A modal message box with an OK button.
    virtual void showMessage(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;

    // Opens a folder in the system's file manager (or a document in its viewer).
    virtual void openInShell(const std::string& path) = 0;

    // Plays a wave file and returns when it has ended; the system's default sound when the
    // file cannot be played.
    virtual void playSound(const std::string& wavPath) = 0;

    // The folder browser. Nothing when cancelled.
    virtual std::optional<std::string> browseForFolder(const std::string& caption) = 0;

    // A file dialog. Nothing when cancelled; otherwise the chosen full paths, UTF-8.
    virtual std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) = 0;

    // The colour dialog, RGB as 0x00BBGGRR like the system's colour values. Nothing when
    // cancelled.
    virtual std::optional<std::uint32_t> chooseColor(std::uint32_t initial) = 0;

    // A colour of the system's palette by its index (15 is the button face), 0x00BBGGRR.
    virtual std::uint32_t systemColor(int index) = 0;
};

} // namespace sonvark
