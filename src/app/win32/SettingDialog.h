#pragma once

#include "base/Host.h"
#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"

#include <windows.h>

namespace sonvark::app::win32 {

// The Setting dialog of the Win32 window: the sound reminder, how many files a run converts at
// once, the numbering of the pieces in their tags, cutting in a pause with its look-back, and
// the music cutter's group out of sight, under the same form rules as the Qt dialog. OK checks
// the time boxes, updates the option values and writes options.ini; Back and the close box
// change nothing.
class SettingDialog {
public:
    SettingDialog(Host& host, settings::OptionValues& values, settings::SettingsFolders folders);

    // Shows the dialog over the owner until it is closed.
    void show(HINSTANCE instance, HWND owner);

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void fill();
    bool confirm();

    Host& host_;
    settings::OptionValues& values_;
    settings::SettingsFolders folders_;
    HWND dialog_ = nullptr;
};

} // namespace sonvark::app::win32
