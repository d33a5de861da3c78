#include "app/gui/OptionsDialog.h"

#include "app/settings/OptionsFile.h"
#include "chrome/gui/ColourKey.h"
#include "chrome/gui/LayoutScaler.h"
#include "chrome/gui/WindowDragger.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <utility>
#include <variant>

namespace sonvark::app {

namespace {

using chrome::LayoutScaler;
using settings::TimeBox;

// The layout in twips, at 15 twips per pixel.
constexpr int kClientWidth = 3360;
constexpr int kClientHeight = 1740;
constexpr int kTimeBoxHeight = 270;
constexpr int kHoursWidth = 285;
constexpr int kMinutesWidth = 465;
constexpr int kSecondsWidth = 645;
constexpr int kHoursLeft = 5310;
constexpr int kMinutesLeft = 6300;
constexpr int kSecondsLeft = 7350;
constexpr int kFromTop = 1215;
constexpr int kToTop = 1575;

void placeInTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(LayoutScaler::twipsToPixels(QRect(left, top, width, height)));
}

// Labels take the size of their caption, placed by their top-left corner.
QLabel* makeLabel(QWidget& parent, const char* name, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromLatin1(caption), &parent);
    label->setObjectName(QString::fromLatin1(name));
    label->adjustSize();
    label->move(LayoutScaler::twipsToPixels(left), LayoutScaler::twipsToPixels(top));
    return label;
}

QLineEdit* makeTimeBox(QWidget& parent, const char* name, int left, int top, int width) {
    auto* box = new QLineEdit(QStringLiteral("0"), &parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(7.5);
    box->setFont(font);
    box->setEnabled(false);
    placeInTwips(*box, left, top, width, kTimeBoxHeight);
    return box;
}

} // namespace

OptionsDialog::OptionsDialog(Host& host, settings::OptionValues& values, std::string programFolder,
                             QWidget* parent)
    : QDialog(parent), host_(host), values_(values), programFolder_(std::move(programFolder)),
      background_(QStringLiteral(":/options_background.png")) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setFixedSize(LayoutScaler::twipsToPixels(kClientWidth),
                 LayoutScaler::twipsToPixels(kClientHeight));

    buildControls();
    setTabOrderOfControls();

    LayoutScaler::forScreenOf(*this).scaleWindow(*this);
    chrome::ColourKey::applyTo(*this, background_);
    new chrome::WindowDragger(*this);

    showForm(settings::openOptionsForm(values_));

    connect(chkMC_, &QCheckBox::toggled, this, &OptionsDialog::onCutterToggled);
    connect(command1_, &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::buildControls() {
    makeLabel(*this, "Label1", "Sound Reminder:", 480, 210);

    cmbSR_ = new QComboBox(this);
    cmbSR_->setObjectName(QStringLiteral("cmbSR"));
    cmbSR_->addItems({QStringLiteral("ON"), QStringLiteral("OFF")});
    placeInTwips(*cmbSR_, 480, 540, 2445, 300);

    command1_ = new QPushButton(QStringLiteral("OK"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    placeInTwips(*command1_, 480, 1050, 1065, 405);

    command2_ = new QPushButton(QStringLiteral("Back"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    placeInTwips(*command2_, 1830, 1050, 1095, 405);

    // The music-cutter group lies to the right of the client area, out of sight and out of
    // the mouse's reach; the keyboard still reaches it.
    makeLabel(*this, "Label2", "Cutter Setting:", 4575, 810);

    chkMC_ = new QCheckBox(QStringLiteral("Music Cutter"), this);
    chkMC_->setObjectName(QStringLiteral("chkMC"));
    placeInTwips(*chkMC_, 5970, 840, 225, 190);

    makeLabel(*this, "Label3", "From:", 4710, 1260);
    timeBoxes_[static_cast<size_t>(TimeBox::FromH)] =
        makeTimeBox(*this, "txtFromH", kHoursLeft, kFromTop, kHoursWidth);
    timeBoxes_[static_cast<size_t>(TimeBox::FromM)] =
        makeTimeBox(*this, "txtFromM", kMinutesLeft, kFromTop, kMinutesWidth);
    timeBoxes_[static_cast<size_t>(TimeBox::FromS)] =
        makeTimeBox(*this, "txtFromS", kSecondsLeft, kFromTop, kSecondsWidth);
    makeLabel(*this, "Label4", "Hour", 5700, 1230);
    makeLabel(*this, "Label5", "Min", 6840, 1230);
    makeLabel(*this, "Label6", "Sec", 8070, 1230);

    makeLabel(*this, "Label7", "Duration:", 4470, 1620);
    timeBoxes_[static_cast<size_t>(TimeBox::ToH)] =
        makeTimeBox(*this, "txtToH", kHoursLeft, kToTop, kHoursWidth);
    timeBoxes_[static_cast<size_t>(TimeBox::ToM)] =
        makeTimeBox(*this, "txtToM", kMinutesLeft, kToTop, kMinutesWidth);
    timeBoxes_[static_cast<size_t>(TimeBox::ToS)] =
        makeTimeBox(*this, "txtToS", kSecondsLeft, kToTop, kSecondsWidth);
    makeLabel(*this, "Label8", "Hour", 5700, 1620);
    makeLabel(*this, "Label9", "Min", 6840, 1620);
    makeLabel(*this, "Label10", "Sec", 8070, 1620);
}

void OptionsDialog::setTabOrderOfControls() {
    QWidget* order[] = {cmbSR_,
                        command1_,
                        command2_,
                        chkMC_,
                        timeBox(TimeBox::FromH),
                        timeBox(TimeBox::FromM),
                        timeBox(TimeBox::FromS),
                        timeBox(TimeBox::ToH),
                        timeBox(TimeBox::ToM),
                        timeBox(TimeBox::ToS)};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QLineEdit* OptionsDialog::timeBox(TimeBox box) const {
    return timeBoxes_[static_cast<size_t>(box)];
}

void OptionsDialog::showForm(const settings::OptionsFormState& state) {
    // A stored choice that fits no entry leaves the list without a selection.
    cmbSR_->setCurrentIndex(state.soundReminderIndex >= 0 &&
                                    state.soundReminderIndex < cmbSR_->count()
                                ? state.soundReminderIndex
                                : -1);
    chkMC_->setChecked(state.cutterChecked);
    for (size_t i = 0; i < timeBoxes_.size(); ++i) {
        timeBoxes_[i]->setText(QString::fromStdString(state.times[i]));
        timeBoxes_[i]->setEnabled(state.timeBoxesEnabled);
    }
}

settings::OptionsFormState OptionsDialog::formState() const {
    settings::OptionsFormState state;
    state.soundReminderIndex = cmbSR_->currentIndex();
    state.cutterChecked = chkMC_->isChecked();
    state.timeBoxesEnabled = timeBoxes_[0]->isEnabled();
    for (size_t i = 0; i < timeBoxes_.size(); ++i) {
        state.times[i] = timeBoxes_[i]->text().toStdString();
    }
    return state;
}

void OptionsDialog::onCutterToggled(bool checked) {
    settings::OptionsFormState state = formState();
    settings::setCutterChecked(state, checked);
    for (QLineEdit* box : timeBoxes_) {
        box->setEnabled(state.timeBoxesEnabled);
    }
}

void OptionsDialog::onOk() {
    const settings::OptionsFormResult result = settings::confirmOptionsForm(formState(), values_);
    if (const auto* refused = std::get_if<settings::OptionsFormError>(&result)) {
        host_.showMessage(refused->text, refused->title, refused->icon);
        timeBox(refused->focus)->setFocus(Qt::OtherFocusReason);
        return;
    }

    values_ = std::get<settings::OptionValues>(result);
    // All six boxes at zero turn the cutter off; the check box shows it until the dialog
    // closes.
    chkMC_->setChecked(values_.musicCutter != 0);
    // A file that cannot be written stays as it was; the values in memory are already changed
    // and the dialog closes all the same.
    settings::OptionsFile::inFolder(programFolder_).write(values_);
    accept();
}

void OptionsDialog::paintEvent(QPaintEvent* event) {
    if (!background_.isNull()) {
        QPainter painter(this);
        painter.drawImage(0, 0, background_);
    }
    QDialog::paintEvent(event);
}

void OptionsDialog::showEvent(QShowEvent* event) {
    // The dialog opens in the middle of the screen, whatever window opened it.
    if (QScreen* screen =
            this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size().expandedTo(size());
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
    QDialog::showEvent(event);
}

} // namespace sonvark::app
