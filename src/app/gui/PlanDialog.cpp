#include "app/gui/PlanDialog.h"

#include "base/GetFile.h"
#include "engine/process/ConsoleRunner.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <thread>

namespace sonvark::app {

namespace {

constexpr const char* kPlanning = "Planning...";

// A time in the input as minutes, seconds and milliseconds: "1:05.040".
QString timeText(std::int64_t milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld",
                  static_cast<long long>(milliseconds / 60000),
                  static_cast<long long>(milliseconds / 1000 % 60),
                  static_cast<long long>(milliseconds % 1000));
    return QString::fromLatin1(text);
}

QTableWidgetItem* cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

PlanDialog::PlanDialog(const filelist::FileEntry& entry, settings::ConversionChoices choices,
                       const settings::OptionValues& options, PlanSetting setting, QWidget* parent)
    : QDialog(parent), engine::QuietRunView(std::move(choices)), options_(options),
      ownConverter_(setting.ownConverter) {
    setObjectName(QStringLiteral("frmPlan"));
    setWindowTitle(QStringLiteral("Planned pieces"));
    files_.append(entry);

    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(QString::fromLatin1(kPlanning), this);
    status_->setObjectName(QStringLiteral("lblPlanStatus"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(status_);

    table_ = new QTableWidget(0, 5, this);
    table_->setObjectName(QStringLiteral("tblPlan"));
    table_->setAccessibleName(QStringLiteral("Planned pieces"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Start"),
                                       QStringLiteral("Length"), QStringLiteral("Title"),
                                       QStringLiteral("Track")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    status_->setBuddy(table_);
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 320);

    engine::RunView& view = *this;
    run_ = std::make_unique<engine::ConversionRun>(view, files_, options_, setting.codePage,
                                                   std::move(setting.folders),
                                                   std::move(setting.converter));
    run_->planOnly();
    runTimer_.setSingleShot(true);
    connect(&runTimer_, &QTimer::timeout, this, [this] { followRun(run_->tick()); });
}

// A plan still going when the dialog goes is stopped when its converter is its own, so that no
// conversion of the window is touched, and waited for, as it ends at once. A converter shared
// with the window is let go instead, to end on its own.
PlanDialog::~PlanDialog() {
    runTimer_.stop();
    if (!ownConverter_ || !run_->running()) {
        return;
    }
    run_->stop();
    while (run_->running()) {
        const engine::RunStep step = run_->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
    }
}

void PlanDialog::startPlanning() {
    followRun(run_->begin());
}

void PlanDialog::followRun(engine::RunStep step) {
    if (step.running) {
        runTimer_.start(step.nextTickMilliseconds);
    }
}

// Only the pause search reports its share before the plan is there.
void PlanDialog::progress(double fraction, const std::string& /*caption*/) {
    if (table_->rowCount() == 0 && status_->text().startsWith(QString::fromLatin1(kPlanning))) {
        status_->setText(QStringLiteral("%1 %2%")
                             .arg(QString::fromLatin1(kPlanning))
                             .arg(static_cast<int>(fraction * 100)));
    }
}

void PlanDialog::fileFinished(const engine::FileOutcome& outcome) {
    if (outcome.kind == engine::FileOutcome::Kind::Failed) {
        status_->setText(QStringLiteral("The file cannot be planned: %1")
                             .arg(QString::fromStdString(outcome.reason)));
    }
}

void PlanDialog::filePlanned(const engine::PlannedFile& plan) {
    const auto count = static_cast<int>(plan.pieces.size());
    QString text = count == 1 ? QStringLiteral("1 piece") : QStringLiteral("%1 pieces").arg(count);
    if (!plan.pieces.empty()) {
        text += QStringLiteral(" in %1").arg(QString::fromStdString(choices().outputFolder));
    }
    if (!plan.note.empty()) {
        text += QStringLiteral(". ") + QString::fromStdString(plan.note);
    }
    status_->setText(text);
    table_->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const engine::PlannedPiece& piece = plan.pieces[static_cast<size_t>(row)];
        QTableWidgetItem* name = cell(QString::fromStdString(getFileName(piece.name)));
        name->setToolTip(QString::fromStdString(piece.name));
        table_->setItem(row, 0, name);
        table_->setItem(row, 1, cell(timeText(piece.startMilliseconds)));
        table_->setItem(row, 2, cell(timeText(piece.lengthMilliseconds)));
        table_->setItem(row, 3,
                        cell(piece.tags ? QString::fromStdString(piece.tags->title)
                                        : QStringLiteral("(the source's)")));
        table_->setItem(row, 4,
                        cell(piece.tags ? QString::fromStdString(piece.tags->track)
                                        : QStringLiteral("(the source's)")));
    }
    table_->resizeColumnsToContents();
    if (count > 0) {
        table_->setCurrentCell(0, 0);
    }
}

// What kept the plan from starting: the piece length, the output folder, or a converter that
// cannot be started.
void PlanDialog::runEnding(const engine::RunReport& report) {
    if (report.refusal) {
        status_->setText(QString::fromStdString(report.refusal->reason));
    } else if (report.startFailure) {
        const auto message = engine::startFailureMessage(*report.startFailure);
        status_->setText(message ? QString::fromStdString(message->text)
                                 : QStringLiteral("The converter could not be started."));
    }
}

} // namespace sonvark::app
