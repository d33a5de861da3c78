/*
 * Builds the "Planned pieces" dialog, a status label over a read-only table with a Close button,
 * and gives the dialog itself to a PlanSession as that session's display. startPlanning runs the
 * session's first step, and each later step comes from a single-shot timer whose timeout calls
 * tick(). followRun arms the timer again only while the returned step says the run goes on, so the
 * steps follow one another on the window's thread and never overlap. The session reports back
 * through showPlanLine, which replaces the status text, and showPlan, which writes the summary and
 * fills the table.
 */
#include "app/gui/PlanDialog.h"

#include "engine/run/PlanRows.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sonvark::app {

namespace {

// The flags leave out ItemIsEditable, so a cell can be selected and copied but never edited.
QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

PlanDialog::PlanDialog(const filelist::FileEntry& entry, settings::ConversionChoices choices,
                       const settings::OptionValues& options, const platform::CodePage& codePage,
                       engine::PlanPlace place, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlan"));
    setWindowTitle(QStringLiteral("Planned pieces"));

    auto* layout = new QVBoxLayout(this);
    // This text stays until the session reports a line or a finished plan.
    status_ = new QLabel(QString::fromLatin1(engine::kPlanning), this);
    status_->setObjectName(QStringLiteral("lblPlanStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(status_);

    // The column count and the header titles both come from kPlanColumns, so they always match.
    table_ = new QTableWidget(0, static_cast<int>(engine::kPlanColumns.size()), this);
    table_->setObjectName(QStringLiteral("tblPlan"));
    table_->setAccessibleName(QStringLiteral("Planned pieces"));
    QStringList titles;
    for (const char* title : engine::kPlanColumns) {
        titles.append(QString::fromLatin1(title));
    }
    table_->setHorizontalHeaderLabels(titles);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // As the table's buddy, the label hands the focus to the table when the label's mnemonic is
    // used.
    status_->setBuddy(table_);
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    // Close and the window's close box both end the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 320);

    // The label and the table exist before the session is made, so a callback from the session
    // always finds them in place.
    engine::PlanDisplay& display = *this;
    session_ = std::make_unique<engine::PlanSession>(display, entry, std::move(choices), options,
                                                     codePage, std::move(place));
    runTimer_.setSingleShot(true);
    connect(&runTimer_, &QTimer::timeout, this, [this] { followRun(session_->tick()); });
}

// The session, which may wait for its converter, goes while the widgets are still there.
PlanDialog::~PlanDialog() {
    // Stopping the timer first leaves no pending tick to reach the session while it is being
    // destroyed.
    runTimer_.stop();
    session_.reset();
}

void PlanDialog::startPlanning() {
    followRun(session_->begin());
}

// A step that is no longer running leaves the timer idle, which ends the chain of ticks.
void PlanDialog::followRun(engine::RunStep step) {
    if (step.running) {
        runTimer_.start(step.nextTickMilliseconds);
    }
}

void PlanDialog::showPlanLine(const std::string& text) {
    status_->setText(QString::fromStdString(text));
}

void PlanDialog::showPlan(const engine::PlannedFile& plan) {
    status_->setText(
        QString::fromStdString(engine::planSummary(plan, session_->choices().outputFolder)));
    const std::vector<engine::PlanRow> rows = engine::planRows(plan);
    const auto count = static_cast<int>(rows.size());
    // Setting the row count replaces any earlier rows. For example, a plan of 3 pieces gives 3
    // rows, each filled cell by cell from its PlanRow.
    table_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const engine::PlanRow& shown = rows[static_cast<size_t>(row)];
        for (size_t column = 0; column < shown.cells.size(); ++column) {
            QTableWidgetItem* item = cell(QString::fromStdString(shown.cells[column]));
            if (column == 0) {
                // Only the first cell carries the piece's full path, as its tooltip.
                item->setToolTip(QString::fromStdString(shown.path));
            }
            table_->setItem(row, static_cast<int>(column), item);
        }
    }
    table_->resizeColumnsToContents();
    // The first row is made current only when there is one, so an empty plan leaves no current
    // cell.
    if (count > 0) {
        table_->setCurrentCell(0, 0);
    }
}

} // namespace sonvark::app
