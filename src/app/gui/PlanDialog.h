#pragma once

#include "engine/run/ConversionRun.h"
#include "engine/run/QuietRunView.h"
#include "filelist/FileList.h"
#include "settings/OptionValues.h"

#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>

class QLabel;
class QTableWidget;

namespace sonvark::app {

// Where a plan's run works: the program's folders, a staging folder of its own, and the
// converter it starts.
struct PlanSetting {
    engine::RunFolders folders;
    engine::ConverterLocation converter;
    const platform::CodePage& codePage;
    // Whether the converter's path is the plan's alone, so that a plan closed early may end
    // its converter without ending a conversion's.
    bool ownConverter = false;
};

// The dialog "Planned pieces" (object name "frmPlan"): the pieces a conversion of one file
// would write with the window's settings as they are now (name, start, length, title, track),
// found by the run itself in its planning mode, so that the dialog shows exactly what the
// conversion does. Planning may search the pauses of a long file first; it runs in steps on
// the window's thread, so the window answers meanwhile, and "Planning..." is shown until the
// rows are there. Closing the dialog stops the plan's converter, which is its own alone.
class PlanDialog : public QDialog, private engine::QuietRunView {
    Q_OBJECT
public:
    PlanDialog(const filelist::FileEntry& entry, settings::ConversionChoices choices,
               const settings::OptionValues& options, PlanSetting setting,
               QWidget* parent = nullptr);
    ~PlanDialog() override;

    // Begins planning; the rows follow as the run's steps go.
    void startPlanning();

    // Whether the plan is over (its rows or its reason are shown).
    bool planned() const { return !run_->running(); }

    QTableWidget& table() const { return *table_; }
    QLabel& status() const { return *status_; }

private:
    void followRun(engine::RunStep step);

    // What the dialog shows of the run; the rest of the run's view shows nothing.
    void progress(double fraction, const std::string& caption) override;
    void fileFinished(const engine::FileOutcome& outcome) override;
    void filePlanned(const engine::PlannedFile& plan) override;
    void runEnding(const engine::RunReport& report) override;

    settings::OptionValues options_;
    filelist::FileList files_;
    std::unique_ptr<engine::ConversionRun> run_;
    bool ownConverter_;
    QTimer runTimer_;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
};

} // namespace sonvark::app
