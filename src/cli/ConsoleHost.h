#pragma once

#include "base/Host.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace sonvark::cli {

// The host of the command-line front end. There is no window: messages are written to the
// error stream, nothing is ever opened or played, and every dialog is cancelled.
class ConsoleHost : public Host {
public:
    explicit ConsoleHost(std::ostream& messages);

    // Messages that say what the summary says anyway, such as the list of failed files at the
    // end of a run, are left out, so that each failure is printed once.
    void leaveOut(std::function<bool(const std::string& text)> inSummary) {
        inSummary_ = std::move(inSummary);
    }

    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool openInShell(const std::string& path) override;
    void playSound(const std::string& wavPath) override;
    std::optional<std::string> browseForFolder(const std::string& caption) override;
    std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::uint32_t systemColor(int index) override;

private:
    std::ostream& messages_;
    std::function<bool(const std::string& text)> inSummary_;
};

} // namespace sonvark::cli
