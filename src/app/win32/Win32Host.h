#pragma once

#include "base/Host.h"
#include "platform/win32/gui/WindowHandle.h"

namespace sonvark::app::win32 {

// The host of the Win32 window: message boxes, the system's open and folder dialogs, the colour
// dialog, the shell's open verb and the reminder sound, each owned by the main window.
class Win32Host : public Host {
public:
    void setOwner(platform::win32::WindowHandle owner) { owner_ = owner; }

    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    std::optional<std::string> browseForFolder(const std::string& caption) override;
    std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    bool openInShell(const std::string& path) override;
    void playSound(const std::string& wavPath) override;
    std::uint32_t systemColor(int index) override;

private:
    platform::win32::WindowHandle owner_ = nullptr;
};

} // namespace sonvark::app::win32
