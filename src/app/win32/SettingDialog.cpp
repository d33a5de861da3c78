#include "app/win32/SettingDialog.h"

#include "app/win32/Resources.h"
#include "engine/run/FilesAtOnce.h"
#include "platform/win32/WideText.h"
#include "settings/OptionsFile.h"
#include "settings/OptionsForm.h"
#include "settings/SettingLists.h"

#include <commctrl.h>

#include <array>
#include <string>
#include <utility>
#include <variant>

namespace sonvark::app::win32 {

namespace {

// The time boxes in the order of settings::TimeBox.
constexpr std::array<int, 6> kTimeBoxes = {SONVARK_SETTING_FROM_H, SONVARK_SETTING_FROM_M,
                                           SONVARK_SETTING_FROM_S, SONVARK_SETTING_TO_H,
                                           SONVARK_SETTING_TO_M,   SONVARK_SETTING_TO_S};

std::string itemText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return platform::win32::utf8(text);
}

bool checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

settings::OptionsFormState formState(HWND dialog) {
    settings::OptionsFormState state;
    state.soundReminderIndex =
        static_cast<int>(SendDlgItemMessageW(dialog, SONVARK_SETTING_REMINDER, CB_GETCURSEL, 0, 0));
    state.cutterChecked = checked(dialog, SONVARK_SETTING_CUTTER);
    state.numberPiecesChecked = checked(dialog, SONVARK_SETTING_NUMBER);
    state.cutInPauseChecked = checked(dialog, SONVARK_SETTING_PAUSE);
    state.pauseWindowSeconds = static_cast<int>(
        SendDlgItemMessageW(dialog, SONVARK_SETTING_WINDOW_SPIN, UDM_GETPOS32, 0, 0));
    state.timeBoxesEnabled = IsWindowEnabled(GetDlgItem(dialog, kTimeBoxes[0])) != FALSE;
    for (size_t i = 0; i < kTimeBoxes.size(); ++i) {
        state.times[i] = itemText(dialog, kTimeBoxes[i]);
    }
    return state;
}

void showTimeBoxes(HWND dialog, const settings::OptionsFormState& state) {
    for (size_t i = 0; i < kTimeBoxes.size(); ++i) {
        HWND box = GetDlgItem(dialog, kTimeBoxes[i]);
        SetWindowTextW(box, platform::win32::wide(state.times[i]).c_str());
        EnableWindow(box, state.timeBoxesEnabled);
    }
}

} // namespace

SettingDialog::SettingDialog(Host& host, settings::OptionValues& values,
                             settings::SettingsFolders folders)
    : host_(host), values_(values), folders_(std::move(folders)) {}

void SettingDialog::show(HINSTANCE instance, HWND owner) {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(SONVARK_DIALOG_SETTING), owner, procedure,
                    reinterpret_cast<LPARAM>(this));
}

void SettingDialog::fill() {
    const settings::OptionsFormState state = settings::openOptionsForm(values_);
    for (const std::string_view item : settings::kSoundReminder) {
        const std::wstring text = platform::win32::wide(std::string(item));
        SendDlgItemMessageW(dialog_, SONVARK_SETTING_REMINDER, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendDlgItemMessageW(dialog_, SONVARK_SETTING_REMINDER, CB_SETCURSEL,
                        static_cast<WPARAM>(state.soundReminderIndex), 0);
    // Up to the cores of this machine; a stored value out of range is shown within it.
    const unsigned cores = engine::processorCores();
    SendDlgItemMessageW(dialog_, SONVARK_SETTING_FILES_SPIN, UDM_SETRANGE32, 1,
                        engine::usableFilesAtOnce(engine::kMostFilesAtOnce, cores));
    SendDlgItemMessageW(dialog_, SONVARK_SETTING_FILES_SPIN, UDM_SETPOS32, 0,
                        engine::usableFilesAtOnce(values_.filesAtOnce, cores));
    SendDlgItemMessageW(dialog_, SONVARK_SETTING_WINDOW_SPIN, UDM_SETRANGE32,
                        settings::kShortestPauseWindow, settings::kLongestPauseWindow);
    SendDlgItemMessageW(dialog_, SONVARK_SETTING_WINDOW_SPIN, UDM_SETPOS32, 0,
                        state.pauseWindowSeconds);
    CheckDlgButton(dialog_, SONVARK_SETTING_NUMBER,
                   state.numberPiecesChecked ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, SONVARK_SETTING_PAUSE,
                   state.cutInPauseChecked ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, SONVARK_SETTING_CUTTER,
                   state.cutterChecked ? BST_CHECKED : BST_UNCHECKED);
    showTimeBoxes(dialog_, state);
}

// OK: the form's checks first; a refused OK says why and puts the focus on the box at fault.
bool SettingDialog::confirm() {
    const settings::OptionsFormResult result =
        settings::confirmOptionsForm(formState(dialog_), values_);
    if (const auto* refused = std::get_if<settings::OptionsFormError>(&result)) {
        host_.showMessage(refused->text, refused->title, refused->icon);
        SetFocus(GetDlgItem(dialog_, kTimeBoxes[static_cast<size_t>(refused->focus)]));
        return false;
    }
    values_ = std::get<settings::OptionValues>(result);
    values_.filesAtOnce = static_cast<std::int16_t>(
        SendDlgItemMessageW(dialog_, SONVARK_SETTING_FILES_SPIN, UDM_GETPOS32, 0, 0));
    // A file that cannot be written stays as it was; the values in memory are already changed
    // and the dialog closes all the same.
    if (folders_.makeConfigFolder() == settings::WriteResult::Written) {
        (void)settings::OptionsFile(folders_.writePath(settings::kOptionsFileName)).write(values_);
    }
    return true;
}

INT_PTR CALLBACK SettingDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<SettingDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->dialog_ = dialog;
        self->fill();
        return TRUE;
    }
    auto* self = reinterpret_cast<SettingDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (self == nullptr || message != WM_COMMAND) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
    case IDOK:
        if (self->confirm()) {
            EndDialog(dialog, IDOK);
        }
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    case SONVARK_SETTING_CUTTER: {
        settings::OptionsFormState state = formState(dialog);
        settings::setCutterChecked(state, checked(dialog, SONVARK_SETTING_CUTTER));
        showTimeBoxes(dialog, state);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace sonvark::app::win32
