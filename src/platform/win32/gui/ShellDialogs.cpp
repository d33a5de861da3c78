/*
 * Wraps the system's message box, task dialog, folder picker, open and save dialogs, colour
 * dialog, shell open verb, sound playing and system colours behind functions that take UTF-8. Each
 * call converts its texts to UTF-16 and fills the system's structure. It then runs the dialog
 * modally over the owner window and converts the answer back, with paths turned into Sonvark's
 * form through sonvarkPath. A cancelled dialog gives an empty optional. The only state kept
 * between calls is the colour dialog's custom colours, which last for the program's run.
 */
#include "platform/win32/gui/ShellDialogs.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>

namespace sonvark::platform::win32 {

namespace {

HWND native(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

// Maps the icon choice to a message box style flag; None, and any value not listed, adds no icon
// flag.
UINT iconStyle(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error:
        return MB_ICONERROR;
    case BoxIcon::Exclamation:
        return MB_ICONWARNING;
    case BoxIcon::Information:
        return MB_ICONINFORMATION;
    case BoxIcon::None:
        break;
    }
    return 0;
}

// A filter list as the open dialog reads it: description and pattern, each ended by a zero,
// and one more zero at the end.
std::wstring filterText(const FileDialogSpec& wanted) {
    std::wstring text;
    // Pairs are written in order: for ("Text", "*.txt") the text reads Text, zero, *.txt, zero,
    // and the push after the loop adds the closing zero.
    for (const auto& [description, pattern] : wanted.filters) {
        text += wide(description);
        text.push_back(L'\0');
        text += wide(pattern);
        text.push_back(L'\0');
    }
    text.push_back(L'\0');
    return text;
}

// With several files chosen the dialog gives the folder, then each name, each ended by a zero;
// with one, the whole path.
std::vector<std::string> chosenPaths(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    // Walks the zero-ended strings until the empty one that ends the list; each step skips one
    // string and its zero.
    for (const wchar_t* part = buffer; *part != L'\0'; part += wcslen(part) + 1) {
        parts.emplace_back(part);
    }
    std::vector<std::string> paths;
    // A single part is already a whole path. With several, such as "C:\music", "a.wav", "b.wav",
    // the first is the folder and each later name is joined to it with a backslash, giving two
    // paths.
    if (parts.size() == 1) {
        paths.push_back(sonvarkPath(parts.front()));
        return paths;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        paths.push_back(sonvarkPath(parts.front() + L"\\" + parts[i]));
    }
    return paths;
}

} // namespace

void showMessageBox(WindowHandle owner, const std::string& text, const std::string& title,
                    BoxIcon icon) {
    // MB_OK shows a single button, so the answer is not read.
    MessageBoxW(native(owner), wide(text).c_str(), wide(title).c_str(), MB_OK | iconStyle(icon));
}

// The task dialog of the common controls (version 6, which the program's manifest asks for):
// its buttons carry their own captions, which a screen reader says, and it has a check box.
QuestionAnswer askWithButtons(WindowHandle owner, const std::string& text, const std::string& title,
                              const std::vector<std::string>& buttons,
                              const std::string& checkCaption) {
    // All captions are converted before any pointer is taken, so the pointers stored in the button
    // list below stay valid until the dialog returns.
    std::vector<std::wstring> captions;
    for (const std::string& caption : buttons) {
        captions.push_back(wide(caption));
    }
    std::vector<TASKDIALOG_BUTTON> native;
    // The ids start above the system's own (IDCANCEL and the like), so that the close box's
    // IDCANCEL can be told from a button.
    constexpr int kFirstId = 100;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        native.push_back({kFirstId + static_cast<int>(i), captions[i].c_str()});
    }
    const std::wstring content = wide(text);
    const std::wstring caption = wide(title);
    const std::wstring check = wide(checkCaption);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = reinterpret_cast<HWND>(owner);
    // TDF_ALLOW_DIALOG_CANCELLATION lets Escape and the close box end the dialog with IDCANCEL,
    // although no Cancel button is listed.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_INFORMATION_ICON;
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(native.size());
    config.pButtons = native.data();
    // The last button is the default: with three buttons the ids are 100, 101 and 102, and 102 is
    // the default.
    config.nDefaultButton = kFirstId + static_cast<int>(native.empty() ? 0 : native.size() - 1);
    // An empty check caption shows no check box.
    config.pszVerificationText = check.empty() ? nullptr : check.c_str();
    int pressed = IDCANCEL;
    BOOL checked = FALSE;
    const std::size_t last = buttons.empty() ? 0 : buttons.size() - 1;
    // When the dialog cannot be shown, the answer is the last button with the box unticked, the
    // same as cancelling.
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, &checked))) {
        return {last, false};
    }
    // IDCANCEL from Escape or the close box lies below 100 and maps to the last button, keeping
    // the state of the check box.
    if (pressed < kFirstId || pressed > kFirstId + static_cast<int>(last)) {
        return {last, checked != FALSE};
    }
    // The id is turned back into the button's index: id 101 gives index 1.
    return {static_cast<std::size_t>(pressed - kFirstId), checked != FALSE};
}

std::optional<std::string> pickFolder(WindowHandle owner, const std::string& caption) {
    const std::wstring title = wide(caption);
    BROWSEINFOW info{};
    info.hwndOwner = native(owner);
    info.lpszTitle = title.c_str();
    // Only folders of the file system can be chosen, in the newer resizable style of the dialog.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    // A buffer four times MAX_PATH long, so that a folder with a path longer than MAX_PATH can
    // still be named.
    std::wstring path(MAX_PATH * 4, L'\0');
    const bool named = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                             GPFIDL_DEFAULT) != FALSE;
    // The ID list belongs to the caller and is freed whether or not a path was obtained.
    CoTaskMemFree(chosen);
    if (!named) {
        return std::nullopt;
    }
    // Cuts the buffer at the first zero, to the path's own length.
    path.resize(wcslen(path.c_str()));
    return sonvarkPath(path);
}

std::optional<std::vector<std::string>> pickFiles(WindowHandle owner,
                                                  const FileDialogSpec& wanted) {
    const std::wstring filters = filterText(wanted);
    const std::wstring title = wide(wanted.title);
    // The initial folder is given without the long-path prefix.
    const std::wstring folder = plainSystemPath(wanted.initialFolder);
    const std::wstring extension = wide(wanted.defaultExtension);
    // Room for many names at once.
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    const std::wstring name = wide(wanted.initialName);
    // The initial name is copied to the start of the zero-filled buffer, so it stays zero-ended.
    std::copy(name.begin(), name.end(), buffer.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = native(owner);
    dialog.lpstrFilter = filters.c_str();
    // The spec counts filters from 0 and the dialog from 1: selectedFilter 0 becomes 1.
    dialog.nFilterIndex = static_cast<DWORD>(wanted.selectedFilter + 1);
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // OFN_NOCHANGEDIR keeps the dialog from changing the process's current directory.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    BOOL chosen = FALSE;
    if (!wanted.save) {
        // Opening needs an existing file and path and can take several names; saving asks before
        // overwriting a file.
        dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        if (wanted.allowMultiple) {
            dialog.Flags |= OFN_ALLOWMULTISELECT;
        }
        chosen = GetOpenFileNameW(&dialog);
    } else {
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&dialog);
    }
    // Cancelling, or a failure of the dialog, gives nothing.
    if (!chosen) {
        return std::nullopt;
    }
    return chosenPaths(buffer.data());
}

std::optional<std::uint32_t> pickColour(WindowHandle owner, std::uint32_t initial) {
    // The sixteen custom colours are static, so colours the user defines are offered again by
    // later calls in the same run.
    static COLORREF custom[16] = {};
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = native(owner);
    dialog.rgbResult = initial;
    dialog.lpCustColors = custom;
    // CC_RGBINIT starts the dialog on the initial colour; CC_FULLOPEN shows the part for defining
    // custom colours at once.
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&dialog)) {
        return std::nullopt;
    }
    // A COLORREF already has the 0x00BBGGRR layout, so the result is returned unchanged.
    return dialog.rgbResult;
}

bool openWithShell(WindowHandle owner, const std::string& path) {
    const std::wstring target = plainSystemPath(path);
    // ShellExecuteW's result is typed as an instance handle, but only its value as a number
    // carries the outcome.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(native(owner), L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The shell answers a number above 32 when it found a program for the path.
    return result > 32;
}

void playSoundFile(const std::string& wavPath) {
    const std::wstring sound = plainSystemPath(wavPath);
    // SND_ASYNC returns at once; SND_NODEFAULT keeps the system's default sound from playing when
    // the file cannot be played, so the beep below is the only sound then.
    if (!PlaySoundW(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
        MessageBeep(MB_OK);
    }
}

std::uint32_t systemColour(int index) {
    // GetSysColor's COLORREF is returned as it is, in the 0x00BBGGRR layout.
    return GetSysColor(index);
}

} // namespace sonvark::platform::win32
