/*
 * Runs one file's plan through a ConversionRun in planning mode and passes its events to a
 * PlanDisplay. The session is itself the run's view. It keeps its own options and a one-entry file
 * list, which it hands to the run. lineSettled_ keeps the progress line from replacing the plan or
 * a failure once either is shown.
 */
#include "engine/run/PlanSession.h"

#include "engine/run/PlanRows.h"

#include <chrono>
#include <thread>
#include <utility>

namespace sonvark::engine {

PlanSession::PlanSession(PlanDisplay& display, const filelist::FileEntry& entry,
                         settings::ConversionChoices choices, const settings::OptionValues& options,
                         const platform::CodePage& codePage, PlanPlace place)
    : QuietRunView(std::move(choices)), display_(display), options_(options),
      ownConverter_(place.ownConverter) {
    files_.append(entry);
    // QuietRunView is a private base, so the session is converted to its RunView here, inside the
    // class, before being handed to the run.
    RunView& view = *this;
    run_ = std::make_unique<ConversionRun>(view, files_, options_, codePage,
                                           std::move(place.folders), std::move(place.converter));
    run_->planOnly();
}

PlanSession::~PlanSession() {
    if (!ownConverter_ || !run_->running()) {
        return;
    }
    run_->stop();
    // Ticks the run until it stops, sleeping the wait each step asks for, so the destructor blocks
    // until its own converter has ended.
    while (run_->running()) {
        const RunStep step = run_->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
    }
}

// Only the pause search reports its share before the plan is there; nothing later takes the
// place of the plan or of why there is none.
void PlanSession::progress(double fraction, const std::string& /*caption*/) {
    if (!lineSettled_) {
        display_.showPlanLine(planningText(fraction));
    }
}

void PlanSession::fileFinished(const FileOutcome& outcome) {
    if (const auto text = planFailureText(outcome)) {
        lineSettled_ = true;
        display_.showPlanLine(*text);
    }
}

void PlanSession::filePlanned(const PlannedFile& plan) {
    lineSettled_ = true;
    display_.showPlan(plan);
}

void PlanSession::runEnding(const RunReport& report) {
    if (const auto text = planEndingText(report)) {
        lineSettled_ = true;
        display_.showPlanLine(*text);
    }
}

} // namespace sonvark::engine
