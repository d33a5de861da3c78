#pragma once

#include "engine/run/PlanSession.h"
#include "platform/win32/gui/ResourceDialog.h"

#include <memory>
#include <string>

namespace sonvark::app::win32 {

// The dialog "Planned pieces" of the Win32 window: the pieces a conversion of one file would
// write with the window's settings as they are now (name, start, length, title, track), found by
// the run itself in its planning mode, in the rows and lines of the Qt window's dialog: a line
// on the plan, the pieces' list named by the label before it, and Close. The plan runs in steps
// on the dialog's timer, so the window answers meanwhile; closing the dialog stops the plan's
// converter when that is its own.
class PlanDialog : private platform::win32::ResourceDialog, private engine::PlanDisplay {
public:
    PlanDialog(const filelist::FileEntry& entry, settings::ConversionChoices choices,
               const settings::OptionValues& options, const platform::CodePage& codePage,
               engine::PlanPlace place);

    // Shows the dialog over the owner and plans until it is closed.
    void show(platform::win32::WindowHandle owner);

private:
    void opened() override;
    bool accepted() override { return true; }
    bool controlUsed(int) override { return false; }
    void timerFired(int id) override;
    void followRun(engine::RunStep step);
    void showPlanLine(const std::string& text) override;
    void showPlan(const engine::PlannedFile& plan) override;

    // Whether the dialog is open, so that its controls may be filled.
    bool open_ = false;
    engine::PlanSession session_;
};

} // namespace sonvark::app::win32
