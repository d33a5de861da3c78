#pragma once

#include "base/Host.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace sonvark::cli {

// The host of the command-line front end. There is no window: waiting is sleeping, messages
// are written to the error stream, and nothing is ever opened or played. The folder browser
// is answered with the folder named on the command line, once, so that a folder argument is
// searched by the very command the window's "Add Folder" runs.
class ConsoleHost : public Host {
public:
    explicit ConsoleHost(std::ostream& messages);

    // Runs whenever the window's events would be processed: between two looks at the
    // converter, and between two files. The tool looks for requests to end there.
    std::function<void()> onEvents;

    // The answer the next folder browser gets; later ones are cancelled.
    void answerFolderBrowser(std::string folder);

    void processEvents() override;
    void waitProcessingEvents(int milliseconds) override;
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void openInShell(const std::string& path) override;
    void playSound(const std::string& wavPath) override;
    std::optional<std::string> browseForFolder(const std::string& caption) override;
    std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::uint32_t systemColor(int index) override;

private:
    std::ostream& messages_;
    std::optional<std::string> folderAnswer_;
};

} // namespace sonvark::cli
