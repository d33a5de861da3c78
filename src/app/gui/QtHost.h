#pragma once

#include "base/Host.h"

#include <QPointer>
#include <QWidget>

namespace sonvark::app {

// The Qt implementation of the host interface: the core reaches message boxes, dialogs,
// the shell and the sound only through this object. One lives as long as the program.
class QtHost : public Host {
public:
    // The window that owns message boxes and dialogs; none until the main window exists.
    void setOwner(QWidget* owner) { owner_ = owner; }

    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool openInShell(const std::string& path) override;
    void playSound(const std::string& wavPath) override;
    std::optional<std::string> browseForFolder(const std::string& caption) override;
    std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::uint32_t systemColor(int index) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace sonvark::app
