/*
 * Carries out the host's requests with the system's message box, folder, file and colour dialogs,
 * shell opening and sound playing. Each dialog is shown over owner_, which stays null until
 * setOwner is called. boxIcon maps the message icons one to one. showFileDialog copies the request
 * field by field into the platform's dialog spec.
 */
#include "app/win32/Win32Host.h"

#include "platform/win32/gui/ShellDialogs.h"

namespace sonvark::app::win32 {

namespace {

platform::win32::BoxIcon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return platform::win32::BoxIcon::Error;
    case MessageIcon::Exclamation:
        return platform::win32::BoxIcon::Exclamation;
    case MessageIcon::Information:
        return platform::win32::BoxIcon::Information;
    case MessageIcon::None:
        // None breaks out to the shared return below, so it gets no icon, as does any value
        // outside the enum.
        break;
    }
    return platform::win32::BoxIcon::None;
}

} // namespace

void Win32Host::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    platform::win32::showMessageBox(owner_, text, title, boxIcon(icon));
}

std::optional<std::string> Win32Host::browseForFolder(const std::string& caption) {
    return platform::win32::pickFolder(owner_, caption);
}

std::optional<std::vector<std::string>>
Win32Host::showFileDialog(const FileDialogRequest& request) {
    platform::win32::FileDialogSpec dialog;
    // Only Kind::Save gives a save dialog; Open gives an open one.
    dialog.save = request.kind == FileDialogRequest::Kind::Save;
    dialog.title = request.title;
    dialog.filters = request.filters;
    dialog.selectedFilter = request.selectedFilter;
    dialog.initialFolder = request.initialFolder;
    dialog.initialName = request.initialName;
    dialog.defaultExtension = request.defaultExtension;
    dialog.allowMultiple = request.allowMultiple;
    return platform::win32::pickFiles(owner_, dialog);
}

std::optional<std::uint32_t> Win32Host::chooseColor(std::uint32_t initial) {
    return platform::win32::pickColour(owner_, initial);
}

bool Win32Host::openInShell(const std::string& path) {
    return platform::win32::openWithShell(owner_, path);
}

void Win32Host::playSound(const std::string& wavPath) {
    platform::win32::playSoundFile(wavPath);
}

std::uint32_t Win32Host::systemColor(int index) {
    return platform::win32::systemColour(index);
}

} // namespace sonvark::app::win32
