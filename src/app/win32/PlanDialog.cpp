/*
 * Shows the planned pieces of one file in a resource dialog and drives the planning session in
 * steps on a single timer. opened marks the dialog open, fills the status line and the list's
 * columns, and starts the session. Each step that is still running sets the timer for its next
 * tick, and each tick steps the session again. The session calls back showPlanLine and showPlan,
 * which fill the controls only while open_ holds.
 */
#include "app/win32/PlanDialog.h"

#include "app/win32/Resources.h"
#include "engine/run/PlanRows.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sonvark::app::win32 {

namespace {

// The only timer id the dialog uses; timerFired ignores every other id.
constexpr int kRunTimer = 1;

} // namespace

PlanDialog::PlanDialog(const filelist::FileEntry& entry, settings::ConversionChoices choices,
                       const settings::OptionValues& options, const platform::CodePage& codePage,
                       engine::PlanPlace place)
    : session_(*this, entry, std::move(choices), options, codePage, std::move(place)) {}

void PlanDialog::show(platform::win32::WindowHandle owner) {
    run(SONVARK_DIALOG_PLAN, owner);
    // run returns once the dialog has closed, so later calls from the session find open_ false and
    // touch no control.
    open_ = false;
}

void PlanDialog::opened() {
    open_ = true;
    setText(SONVARK_PLAN_STATUS, engine::kPlanning);
    setListColumns(SONVARK_PLAN_LIST, {engine::kPlanColumns.begin(), engine::kPlanColumns.end()});
    focus(SONVARK_PLAN_LIST);
    followRun(session_.begin());
}

void PlanDialog::timerFired(int id) {
    if (id == kRunTimer) {
        // The timer is stopped before each step, so a step that is no longer running leaves no
        // timer behind.
        stopTimer(kRunTimer);
        followRun(session_.tick());
    }
}

void PlanDialog::followRun(engine::RunStep step) {
    if (step.running && open_) {
        // A delay of zero or less becomes 1 ms, for example 0 gives 1.
        startTimer(kRunTimer, std::max(1, step.nextTickMilliseconds));
    }
}

void PlanDialog::showPlanLine(const std::string& text) {
    if (open_) {
        setText(SONVARK_PLAN_STATUS, text);
    }
}

void PlanDialog::showPlan(const engine::PlannedFile& plan) {
    if (!open_) {
        return;
    }
    // The folder with the system's separators, as the window shows it.
    const std::string folder =
        platform::win32::utf8(platform::win32::shownPath(session_.choices().outputFolder));
    setText(SONVARK_PLAN_STATUS, engine::planSummary(plan, folder));
    std::vector<std::vector<std::string>> rows;
    // Each plan row's cells are copied into a vector of strings, the form setListRows takes.
    for (const engine::PlanRow& row : engine::planRows(plan)) {
        rows.emplace_back(row.cells.begin(), row.cells.end());
    }
    setListRows(SONVARK_PLAN_LIST, rows);
    fitListColumns(SONVARK_PLAN_LIST);
}

} // namespace sonvark::app::win32
