#pragma once

#include "engine/run/ConversionRun.h"
#include "engine/run/PlanPlace.h"
#include "engine/run/QuietRunView.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"
#include "settings/OptionValues.h"

#include <memory>
#include <string>

namespace sonvark::engine {

// What a window's dialog of planned pieces shows: the line on the plan, and the plan itself once
// it is there.
class PlanDisplay {
public:
    virtual ~PlanDisplay() = default;
    virtual void showPlanLine(const std::string& text) = 0;
    virtual void showPlan(const PlannedFile& plan) = 0;
};

// The plan of one file with a window's settings as they are when it is asked for: the run
// itself in its planning mode, with a file list, choices and options of its own, so that the
// plan is exactly what a conversion would do. The window drives it in steps (begin, then tick
// after each step's wait), so that it answers meanwhile; the display is told the line
// ("Planning...", the pause search's share, a failure) and the plan. A session ended while its
// plan still goes stops the plan's converter when that is its own, and waits for it, as it ends
// at once; a converter shared with the window is let go instead, to end on its own.
class PlanSession : private QuietRunView {
public:
    PlanSession(PlanDisplay& display, const filelist::FileEntry& entry,
                settings::ConversionChoices choices, const settings::OptionValues& options,
                const platform::CodePage& codePage, PlanPlace place);
    ~PlanSession() override;
    PlanSession(const PlanSession&) = delete;
    PlanSession& operator=(const PlanSession&) = delete;

    RunStep begin() { return run_->begin(); }
    RunStep tick() { return run_->tick(); }
    bool running() const { return run_->running(); }
    using QuietRunView::choices;

private:
    void progress(double fraction, const std::string& caption) override;
    void fileFinished(const FileOutcome& outcome) override;
    void filePlanned(const PlannedFile& plan) override;
    void runEnding(const RunReport& report) override;

    PlanDisplay& display_;
    settings::OptionValues options_;
    filelist::FileList files_;
    bool ownConverter_;
    // Whether the line says more than "Planning..." by now: the plan, or why there is none.
    bool lineSettled_ = false;
    std::unique_ptr<ConversionRun> run_;
};

} // namespace sonvark::engine
