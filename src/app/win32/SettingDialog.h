#pragma once

#include "base/Host.h"
#include "platform/win32/gui/ResourceDialog.h"
#include "settings/OptionValues.h"
#include "settings/OptionsForm.h"
#include "settings/SettingsFolders.h"

namespace sonvark::app::win32 {

// The Setting dialog of the Win32 window: the sound reminder, how many files a run converts at
// once, the numbering of the pieces in their tags, cutting in a pause with its look-back, what
// becomes of a file's pieces already in the output folder, and the music cutter's group out of
// sight, under the same form rules as the Qt dialog. OK checks
// the time boxes, updates the option values and writes options.ini; Back and the close box
// change nothing.
class SettingDialog : private platform::win32::ResourceDialog {
public:
    SettingDialog(Host& host, settings::OptionValues& values, settings::SettingsFolders folders);

    // Shows the dialog over the owner until it is closed.
    void show(platform::win32::WindowHandle owner);

private:
    void opened() override;
    bool accepted() override;
    bool controlUsed(int id) override;
    settings::OptionsFormState formState() const;
    void showTimeBoxes(const settings::OptionsFormState& state);

    Host& host_;
    settings::OptionValues& values_;
    settings::SettingsFolders folders_;
};

} // namespace sonvark::app::win32
