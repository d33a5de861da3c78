#pragma once

#include "base/Host.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace sonvark::cli {

// The host of the command-line front end. There is no window: messages are written to the
// error stream, nothing is ever opened or played, and every dialog is cancelled.
class ConsoleHost : public Host {
public:
    explicit ConsoleHost(std::ostream& messages);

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
};

} // namespace sonvark::cli
