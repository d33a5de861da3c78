/*
 * Runs a modal dialog laid out in the program's resources and hands its messages to a derived
 * class. run passes the ResourceDialog object as the creation parameter. On WM_INITDIALOG the
 * procedure stores that pointer in the dialog's DWLP_USER slot, records the handle in dialog_ and
 * calls opened; later messages find the object through the same slot. The protected helpers all
 * act on dialog_, so they only work between WM_INITDIALOG and the dialog's end. They convert
 * between the UTF-8 texts of the program and the wide texts of the controls.
 */
#include "platform/win32/gui/ResourceDialog.h"

#include "platform/win32/WideText.h"

#include <windows.h>

#include <commctrl.h>

namespace sonvark::platform::win32 {

class ResourceDialogProcedure {
public:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) {
            // lParam here is the object pointer that run handed to DialogBoxParamW.
            auto* self = reinterpret_cast<ResourceDialog*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            self->dialog_ = reinterpret_cast<WindowHandle>(dialog);
            // dialog_ is set before opened, so the derived class can already fill its controls
            // through the helpers.
            self->opened();
            return TRUE;
        }
        // Messages that come before WM_INITDIALOG find no object stored yet; returning FALSE
        // leaves them to the system's default dialog handling.
        auto* self = reinterpret_cast<ResourceDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (self == nullptr) {
            return FALSE;
        }
        if (message == WM_TIMER) {
            self->timerFired(static_cast<int>(wParam));
            return TRUE;
        }
        if (message != WM_COMMAND) {
            return FALSE;
        }
        switch (LOWORD(wParam)) {
        case IDOK:
            // OK ends the dialog only when the derived class accepts; otherwise it stays open and
            // the message still counts as handled.
            if (self->accepted()) {
                EndDialog(dialog, IDOK);
            }
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            // Every other command, including control notifications such as a combo box change,
            // reaches controlUsed with just the control id; its answer tells the system whether
            // the message was handled.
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
    // Blocks until the procedure calls EndDialog; which button closed the dialog is not returned.
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource),
                    reinterpret_cast<HWND>(owner), ResourceDialogProcedure::procedure,
                    reinterpret_cast<LPARAM>(this));
}

std::string ResourceDialog::text(int id) const {
    HWND control = item(dialog_, id);
    // Room for the text and its terminating zero; the string is then cut to the count
    // GetWindowTextW reports, so an empty control gives an empty string.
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
        // Appends each entry in turn, converted to UTF-16, through the combo box's add message.
        send(dialog_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

int ResourceDialog::selection(int id) const {
    // CB_GETCURSEL reports CB_ERR (-1) when no entry is selected.
    return static_cast<int>(send(dialog_, id, CB_GETCURSEL, 0, 0));
}

void ResourceDialog::select(int id, int index) {
    send(dialog_, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void ResourceDialog::setSpinRange(int id, int lowest, int highest) {
    // UDM_SETRANGE32 takes the lowest value in wParam and the highest in lParam, so a range of 0
    // to 100 is sent as (0, 100).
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

void ResourceDialog::setListColumns(int id, const std::vector<std::string>& titles) {
    HWND list = item(dialog_, id);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    RECT area{};
    GetClientRect(list, &area);
    // Shares the client width evenly: a list 300 pixels wide with three titles gives columns of
    // 100; an empty title list skips the division.
    const int width =
        titles.empty() ? 0 : (area.right - area.left) / static_cast<int>(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        std::wstring title = wide(titles[i]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = width;
        // pszText points into title, which lives until the insert call has returned.
        column.pszText = title.data();
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
}

void ResourceDialog::setListRows(int id, const std::vector<std::vector<std::string>>& rows) {
    HWND list = item(dialog_, id);
    // The old rows are removed first, so the new rows replace them rather than follow them.
    ListView_DeleteAllItems(list);
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            std::wstring text = wide(rows[row][column]);
            LVITEMW cell{};
            cell.mask = LVIF_TEXT;
            cell.iItem = static_cast<int>(row);
            cell.iSubItem = static_cast<int>(column);
            cell.pszText = text.data();
            // The first cell of a row inserts the item at that row's index; the later cells set
            // its sub-items, which needs the item to exist already.
            if (column == 0) {
                ListView_InsertItem(list, &cell);
            } else {
                ListView_SetItem(list, &cell);
            }
        }
    }
    if (!rows.empty()) {
        // Row 0 is selected and focused, so the keyboard starts on the first entry.
        ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void ResourceDialog::fitListColumns(int id) {
    HWND list = item(dialog_, id);
    // The count comes from the list's header, so every column the list has is fitted, however it
    // was added.
    const int count = Header_GetItemCount(ListView_GetHeader(list));
    for (int column = 0; column < count; ++column) {
        // LVSCW_AUTOSIZE_USEHEADER makes each column fit both its widest cell and its header text.
        ListView_SetColumnWidth(list, column, LVSCW_AUTOSIZE_USEHEADER);
    }
}

void ResourceDialog::startTimer(int id, int milliseconds) {
    // The id doubles as the system timer id; WM_TIMER hands it back in wParam to timerFired.
    // Starting an id that is already running replaces that timer.
    SetTimer(reinterpret_cast<HWND>(dialog_), static_cast<UINT_PTR>(id),
             static_cast<UINT>(milliseconds), nullptr);
}

void ResourceDialog::stopTimer(int id) {
    KillTimer(reinterpret_cast<HWND>(dialog_), static_cast<UINT_PTR>(id));
}

} // namespace sonvark::platform::win32
