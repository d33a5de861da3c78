#include "platform/win32/gui/ResourceDialog.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <commctrl.h>

namespace sonvark::platform::win32 {

class ResourceDialogProcedure {
public:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            auto* self = reinterpret_cast<ResourceDialog*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            self->dialog_ = reinterpret_cast<WindowHandle>(dialog);
            self->opened();
            return TRUE;
        }
        auto* self = reinterpret_cast<ResourceDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (self == nullptr || message != WM_COMMAND) {
            return FALSE;
        }
        switch (LOWORD(wParam)) {
        case IDOK:
            if (self->accepted()) {
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return self->controlUsed(LOWORD(wParam)) ? TRUE : FALSE;
        }
    }
};

namespace {

HWND item(WindowHandle dialog, int id) {
    return GetDlgItem(reinterpret_cast<HWND>(dialog), id);
}

LRESULT send(WindowHandle dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessageW(reinterpret_cast<HWND>(dialog), id, message, wParam, lParam);
}

} // namespace

void ResourceDialog::run(int resource, WindowHandle owner) {
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource),
                    reinterpret_cast<HWND>(owner), ResourceDialogProcedure::procedure,
                    reinterpret_cast<LPARAM>(this));
}

std::string ResourceDialog::text(int id) const {
    HWND control = item(dialog_, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return utf8(text);
}

void ResourceDialog::setText(int id, const std::string& text) {
    SetWindowTextW(item(dialog_, id), wide(text).c_str());
}

bool ResourceDialog::checked(int id) const {
    return IsDlgButtonChecked(reinterpret_cast<HWND>(dialog_), id) == BST_CHECKED;
}

void ResourceDialog::setChecked(int id, bool checked) {
    CheckDlgButton(reinterpret_cast<HWND>(dialog_), id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void ResourceDialog::addItems(int id, const std::vector<std::string_view>& items) {
    for (const std::string_view entry : items) {
        const std::wstring text = wide(entry);
        send(dialog_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

int ResourceDialog::selection(int id) const {
    return static_cast<int>(send(dialog_, id, CB_GETCURSEL, 0, 0));
}

void ResourceDialog::select(int id, int index) {
    send(dialog_, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ResourceDialog::setSpinRange(int id, int lowest, int highest) {
    send(dialog_, id, UDM_SETRANGE32, static_cast<WPARAM>(lowest), highest);
}

int ResourceDialog::spinPosition(int id) const {
    return static_cast<int>(send(dialog_, id, UDM_GETPOS32, 0, 0));
}

void ResourceDialog::setSpinPosition(int id, int position) {
    send(dialog_, id, UDM_SETPOS32, 0, position);
}

void ResourceDialog::enable(int id, bool enabled) {
    EnableWindow(item(dialog_, id), enabled);
}

bool ResourceDialog::enabled(int id) const {
    return IsWindowEnabled(item(dialog_, id)) != FALSE;
}

void ResourceDialog::focus(int id) {
    SetFocus(item(dialog_, id));
}

} // namespace sonvark::platform::win32
