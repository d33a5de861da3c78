#include "app/win32/Win32Host.h"

#include "platform/win32/WideText.h"

#include <commdlg.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace sonvark::app::win32 {

namespace {

UINT iconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::Exclamation:
        return MB_ICONWARNING;
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::None:
        break;
    }
    return 0;
}

// A filter list as the open dialog reads it: description and pattern, each ended by a zero,
// and one more zero at the end.
std::wstring filterText(const FileDialogRequest& request) {
    std::wstring text;
    for (const auto& [description, pattern] : request.filters) {
        text += platform::win32::wide(description);
        text.push_back(L'\0');
        text += platform::win32::wide(pattern);
        text.push_back(L'\0');
    }
    text.push_back(L'\0');
    return text;
}

// With several files chosen the dialog gives the folder, then each name, each ended by a zero;
// with one, the whole path.
std::vector<std::string> chosenPaths(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    for (const wchar_t* part = buffer; *part != L'\0'; part += wcslen(part) + 1) {
        parts.emplace_back(part);
    }
    std::vector<std::string> paths;
    if (parts.size() == 1) {
        paths.push_back(platform::win32::sonvarkPath(parts.front()));
        return paths;
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        paths.push_back(platform::win32::sonvarkPath(parts.front() + L"\\" + parts[i]));
    }
    return paths;
}

} // namespace

void Win32Host::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    MessageBoxW(owner_, platform::win32::wide(text).c_str(), platform::win32::wide(title).c_str(),
                MB_OK | iconStyle(icon));
}

std::optional<std::string> Win32Host::browseForFolder(const std::string& caption) {
    const std::wstring title = platform::win32::wide(caption);
    BROWSEINFOW info{};
    info.hwndOwner = owner_;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    if (chosen == nullptr) {
        return std::nullopt;
    }
    std::wstring path(MAX_PATH * 4, L'\0');
    const bool named = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                             GPFIDL_DEFAULT) != FALSE;
    CoTaskMemFree(chosen);
    if (!named) {
        return std::nullopt;
    }
    path.resize(wcslen(path.c_str()));
    return platform::win32::sonvarkPath(path);
}

std::optional<std::vector<std::string>>
Win32Host::showFileDialog(const FileDialogRequest& request) {
    const std::wstring filters = filterText(request);
    const std::wstring title = platform::win32::wide(request.title);
    const std::wstring folder = platform::win32::plainSystemPath(request.initialFolder);
    const std::wstring extension = platform::win32::wide(request.defaultExtension);
    // Room for many names at once.
    std::vector<wchar_t> buffer(1 << 16, L'\0');
    const std::wstring name = platform::win32::wide(request.initialName);
    std::copy(name.begin(), name.end(), buffer.begin());

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(request.selectedFilter + 1);
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    BOOL chosen = FALSE;
    if (request.kind == FileDialogRequest::Kind::Open) {
        dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        if (request.allowMultiple) {
            dialog.Flags |= OFN_ALLOWMULTISELECT;
        }
        chosen = GetOpenFileNameW(&dialog);
    } else {
        dialog.Flags |= OFN_OVERWRITEPROMPT;
        chosen = GetSaveFileNameW(&dialog);
    }
    if (!chosen) {
        return std::nullopt;
    }
    return chosenPaths(buffer.data());
}

std::optional<std::uint32_t> Win32Host::chooseColor(std::uint32_t initial) {
    static COLORREF custom[16] = {};
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.rgbResult = initial;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&dialog)) {
        return std::nullopt;
    }
    return dialog.rgbResult;
}

bool Win32Host::openInShell(const std::string& path) {
    const std::wstring target = platform::win32::plainSystemPath(path);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner_, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The shell answers a number above 32 when it found a program for the path.
    return result > 32;
}

void Win32Host::playSound(const std::string& wavPath) {
    const std::wstring sound = platform::win32::plainSystemPath(wavPath);
    if (!PlaySoundW(sound.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) {
        MessageBeep(MB_OK);
    }
}

std::uint32_t Win32Host::systemColor(int index) {
    return GetSysColor(index);
}

} // namespace sonvark::app::win32
