#pragma once

#include "engine/run/PlanSession.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QTableWidget;

namespace sonvark::app {

// The dialog "Planned pieces" (object name "frmPlan"): the pieces a conversion of one file would
// write with the window's settings as they are now (name, start, length, title, track), found
// by the run itself in its planning mode, so that the dialog shows exactly what the conversion
// does. Planning may search the pauses of a long file first; it runs in steps on the window's
// thread, so the window answers meanwhile, and "Planning..." is shown until the rows are there.
// Closing the dialog stops the plan's converter, when that is its own.
class PlanDialog : public QDialog, private engine::PlanDisplay {
    Q_OBJECT
public:
    PlanDialog(const filelist::FileEntry& entry, settings::ConversionChoices choices,
               const settings::OptionValues& options, const platform::CodePage& codePage,
               engine::PlanPlace place, QWidget* parent = nullptr);
    ~PlanDialog() override;

    // Begins planning; the rows follow as the run's steps go.
    void startPlanning();

    // Whether the plan is over (its rows or its reason are shown).
    bool planned() const { return !session_->running(); }

    QTableWidget& table() const { return *table_; }
    QLabel& status() const { return *status_; }

private:
    void followRun(engine::RunStep step);
    void showPlanLine(const std::string& text) override;
    void showPlan(const engine::PlannedFile& plan) override;

    QTimer runTimer_;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    std::unique_ptr<engine::PlanSession> session_;
};

} // namespace sonvark::app
