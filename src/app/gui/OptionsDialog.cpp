/*
 * Builds the Options dialog and moves its values both ways between the form and the option values.
 * The constructor creates every control at its designed place in twips, sets the Tab order, and
 * only then scales the whole window to its screen and fills the controls through showForm from
 * openOptionsForm. The six time boxes of the cutter group lie outside the visible area and take no
 * focus; toggling the cutter check box asks the settings code which of them are enabled. onOk
 * hands the form state to confirmOptionsForm and either reports the refused box or takes the
 * confirmed values, adds the two choices the form state does not carry, and writes options.ini.
 */
#include "app/gui/OptionsDialog.h"

#include "app/gui/OptionsDialogLayout.h"
#include "chrome/gui/ColourKey.h"
#include "chrome/gui/LayoutScaler.h"
#include "chrome/gui/WindowDragger.h"
#include "engine/run/FilesAtOnce.h"
#include "settings/OptionsFile.h"
#include "settings/SettingLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include <string_view>
#include <utility>
#include <variant>

namespace sonvark::app {

namespace {

using chrome::LayoutScaler;
using settings::TimeBox;

// Converts the designed rectangle into unscaled pixels; the constructor scales the whole window
// only after every control has been placed this way.
void placeInTwips(QWidget& widget, const optionsLayout::TwipsRect& place) {
    widget.setGeometry(
        LayoutScaler::twipsToPixels(QRect(place.left, place.top, place.width, place.height)));
}

// Labels take the size of their caption, placed by their top-left corner.
QLabel* makeLabel(QWidget& parent, const optionsLayout::LabelPlace& place) {
    auto* label = new QLabel(QString::fromLatin1(place.caption), &parent);
    label->setObjectName(QString::fromLatin1(place.name));
    // The size comes from the caption before the move, so only the top-left corner is taken from
    // the layout.
    label->adjustSize();
    label->move(LayoutScaler::twipsToPixels(place.left), LayoutScaler::twipsToPixels(place.top));
    return label;
}

// Every time box starts as a disabled "0"; showForm replaces both its text and its enabled state
// with the stored ones.
QLineEdit* makeTimeBox(QWidget& parent, const char* name, const optionsLayout::TwipsRect& place) {
    auto* box = new QLineEdit(QStringLiteral("0"), &parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(7.5);
    box->setFont(font);
    box->setEnabled(false);
    // Out of sight with the rest of the cutter group, so out of the Tab order as well.
    box->setFocusPolicy(Qt::NoFocus);
    placeInTwips(*box, place);
    return box;
}

} // namespace

OptionsDialog::OptionsDialog(Host& host, settings::OptionValues& values,
                             settings::SettingsFolders folders, QWidget* parent)
    : QDialog(parent), host_(host), values_(values), folders_(std::move(folders)),
      background_(QStringLiteral(":/options_background.png")) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    // Converted the same way as the controls' places, so the dialog and its controls keep the
    // proportions of the background picture they line up with.
    setFixedSize(LayoutScaler::twipsToPixels(optionsLayout::kClientWidth),
                 LayoutScaler::twipsToPixels(optionsLayout::kClientHeight));

    buildControls();
    setTabOrderOfControls();

    // Scaling runs after buildControls so that it reaches every control.
    LayoutScaler::forScreenOf(*this).scaleWindow(*this);
    chrome::ColourKey::applyTo(*this, background_);
    new chrome::WindowDragger(*this);

    // The form is filled before the toggled signals are connected, so setting the stored check
    // marks here does not run onCutterToggled; showForm sets the time boxes' enabled state
    // directly instead.
    showForm(settings::openOptionsForm(values_));

    connect(cutterBox_, &QCheckBox::toggled, this, &OptionsDialog::onCutterToggled);
    // The search window only matters while cuts go into pauses.
    lookBackBox_->setEnabled(pauseBox_->isChecked());
    connect(pauseBox_, &QCheckBox::toggled, lookBackBox_, &QSpinBox::setEnabled);
    connect(okButton_, &QPushButton::clicked, this, &OptionsDialog::onOk);
    connect(backButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::buildControls() {
    namespace place = optionsLayout;
    QLabel* reminderLabel = makeLabel(*this, place::kLabel1);

    reminderBox_ = new QComboBox(this);
    reminderBox_->setObjectName(QStringLiteral("cmbSR"));
    // Items go in the order of kSoundReminder, so a row's index is the soundReminderIndex that
    // showForm and formState exchange.
    for (const std::string_view item : settings::kSoundReminder) {
        reminderBox_->addItem(
            QString::fromLatin1(item.data(), static_cast<qsizetype>(item.size())));
    }
    placeInTwips(*reminderBox_, place::kCmbSR);
    reminderLabel->setBuddy(reminderBox_);

    QLabel* filesLabel = makeLabel(*this, place::kLabelFiles);
    filesAtOnceBox_ = new QSpinBox(this);
    filesAtOnceBox_->setObjectName(QStringLiteral("spnFiles"));
    filesAtOnceBox_->setAccessibleName(QStringLiteral("Files at once"));
    filesAtOnceBox_->setToolTip(
        QStringLiteral("How many files are converted at the same time (1: one after another)"));
    // Up to the cores of this machine; a stored value out of range is shown within it.
    const unsigned cores = engine::processorCores();
    // The same function bounds both the top of the range and the stored value, so a stored count
    // above what this machine allows is shown at that highest allowed count.
    filesAtOnceBox_->setRange(1, engine::usableFilesAtOnce(engine::kMostFilesAtOnce, cores));
    filesAtOnceBox_->setValue(engine::usableFilesAtOnce(values_.filesAtOnce, cores));
    placeInTwips(*filesAtOnceBox_, place::kSpnFiles);
    filesLabel->setBuddy(filesAtOnceBox_);
    numberingBox_ = new QCheckBox(QStringLiteral("Number the pieces in their tags"), this);
    numberingBox_->setObjectName(QStringLiteral("chkNumber"));
    numberingBox_->setAccessibleName(QStringLiteral("Number the pieces in their tags"));
    QFont numberFont = numberingBox_->font();
    numberFont.setPointSizeF(place::kChkNumberPointSize);
    numberingBox_->setFont(numberFont);
    placeInTwips(*numberingBox_, place::kChkNumber);

    pauseBox_ = new QCheckBox(QStringLiteral("Cut in a pause near the split point"), this);
    pauseBox_->setObjectName(QStringLiteral("chkPause"));
    pauseBox_->setAccessibleName(QStringLiteral("Cut in a pause near the split point"));
    pauseBox_->setToolTip(QStringLiteral(
        "Move each cut back into the last pause before it, so that no piece ends mid-word"));
    QFont pauseFont = pauseBox_->font();
    pauseFont.setPointSizeF(place::kChkPausePointSize);
    pauseBox_->setFont(pauseFont);
    placeInTwips(*pauseBox_, place::kChkPause);

    QLabel* windowLabel = makeLabel(*this, place::kLabelWindow);
    lookBackBox_ = new QSpinBox(this);
    lookBackBox_->setObjectName(QStringLiteral("spnWindow"));
    lookBackBox_->setAccessibleName(QStringLiteral("Seconds to look back for a pause"));
    lookBackBox_->setToolTip(
        QStringLiteral("How many seconds before each cut a pause is looked for (1 to 60)"));
    lookBackBox_->setRange(settings::kShortestPauseWindow, settings::kLongestPauseWindow);
    lookBackBox_->setSuffix(QStringLiteral(" s"));
    placeInTwips(*lookBackBox_, place::kSpnWindow);
    windowLabel->setBuddy(lookBackBox_);

    QLabel* existingLabel = makeLabel(*this, place::kLabelExisting);
    existingBox_ = new QComboBox(this);
    existingBox_->setObjectName(QStringLiteral("cmbExisting"));
    existingBox_->setAccessibleName(QStringLiteral("When a file's pieces are already there"));
    existingBox_->setToolTip(QStringLiteral(
        "Ask at each run, replace the older pieces, or keep both (the new ones get \"(2)\")"));
    // Each entry carries the value options.ini stores for it.
    existingBox_->addItem(QStringLiteral("Ask"), int{settings::kExistingAsk});
    existingBox_->addItem(QStringLiteral("Replace"), int{settings::kExistingReplace});
    existingBox_->addItem(QStringLiteral("Keep both"), int{settings::kExistingKeep});
    // A stored value that fits no entry leaves the box without a selection, and OK keeps it.
    existingBox_->setCurrentIndex(existingBox_->findData(int{values_.existingSet}));
    placeInTwips(*existingBox_, place::kCmbExisting);
    existingLabel->setBuddy(existingBox_);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("Command1"));
    placeInTwips(*okButton_, place::kCommand1);

    backButton_ = new QPushButton(QStringLiteral("Back"), this);
    backButton_->setObjectName(QStringLiteral("Command2"));
    placeInTwips(*backButton_, place::kCommand2);

    makeLabel(*this, place::kLabel2);

    cutterBox_ = new QCheckBox(QStringLiteral("Music Cutter"), this);
    cutterBox_->setObjectName(QStringLiteral("chkMC"));
    placeInTwips(*cutterBox_, place::kChkMC);
    // The group lies outside the dialog's visible area: Tab and Space must not change what
    // nobody can see. Its values are kept and stored as they are.
    cutterBox_->setFocusPolicy(Qt::NoFocus);

    makeLabel(*this, place::kLabel3);
    // The array is indexed by the TimeBox value, and showForm and formState walk it by position
    // against state.times, so each TimeBox value must match its place in times.
    timeBoxes_[static_cast<size_t>(TimeBox::FromH)] =
        makeTimeBox(*this, "txtFromH", place::kTxtFromH);
    timeBoxes_[static_cast<size_t>(TimeBox::FromM)] =
        makeTimeBox(*this, "txtFromM", place::kTxtFromM);
    timeBoxes_[static_cast<size_t>(TimeBox::FromS)] =
        makeTimeBox(*this, "txtFromS", place::kTxtFromS);
    makeLabel(*this, place::kLabel4);
    makeLabel(*this, place::kLabel5);
    makeLabel(*this, place::kLabel6);

    makeLabel(*this, place::kLabel7);
    timeBoxes_[static_cast<size_t>(TimeBox::ToH)] = makeTimeBox(*this, "txtToH", place::kTxtToH);
    timeBoxes_[static_cast<size_t>(TimeBox::ToM)] = makeTimeBox(*this, "txtToM", place::kTxtToM);
    timeBoxes_[static_cast<size_t>(TimeBox::ToS)] = makeTimeBox(*this, "txtToS", place::kTxtToS);
    makeLabel(*this, place::kLabel8);
    makeLabel(*this, place::kLabel9);
    makeLabel(*this, place::kLabel10);
}

void OptionsDialog::setTabOrderOfControls() {
    // The cutter group, out of sight, takes no focus and has no place in the order.
    QWidget* order[] = {reminderBox_, filesAtOnceBox_, numberingBox_, pauseBox_,
                        lookBackBox_, existingBox_,    okButton_,     backButton_};
    // Links each control to the one before it; the eight controls give seven links, from the
    // reminder list through to Back.
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

QLineEdit* OptionsDialog::timeBox(TimeBox box) const {
    return timeBoxes_[static_cast<size_t>(box)];
}

void OptionsDialog::showForm(const settings::OptionsFormState& state) {
    // A stored choice that fits no entry leaves the list without a selection.
    reminderBox_->setCurrentIndex(state.soundReminderIndex >= 0 &&
                                          state.soundReminderIndex < reminderBox_->count()
                                      ? state.soundReminderIndex
                                      : -1);
    cutterBox_->setChecked(state.cutterChecked);
    numberingBox_->setChecked(state.numberPiecesChecked);
    pauseBox_->setChecked(state.cutInPauseChecked);
    lookBackBox_->setValue(state.pauseWindowSeconds);
    for (size_t i = 0; i < timeBoxes_.size(); ++i) {
        timeBoxes_[i]->setText(QString::fromStdString(state.times[i]));
        timeBoxes_[i]->setEnabled(state.timeBoxesEnabled);
    }
}

settings::OptionsFormState OptionsDialog::formState() const {
    settings::OptionsFormState state;
    state.soundReminderIndex = reminderBox_->currentIndex();
    state.cutterChecked = cutterBox_->isChecked();
    state.numberPiecesChecked = numberingBox_->isChecked();
    state.cutInPauseChecked = pauseBox_->isChecked();
    state.pauseWindowSeconds = lookBackBox_->value();
    // The first box stands for all six, since showForm and onCutterToggled always enable or
    // disable them together.
    state.timeBoxesEnabled = timeBoxes_[0]->isEnabled();
    for (size_t i = 0; i < timeBoxes_.size(); ++i) {
        state.times[i] = timeBoxes_[i]->text().toStdString();
    }
    return state;
}

void OptionsDialog::onCutterToggled(bool checked) {
    // The whole form is read so that setCutterChecked can decide the boxes' enabled state from the
    // same rules the settings code uses.
    settings::OptionsFormState state = formState();
    settings::setCutterChecked(state, checked);
    for (QLineEdit* box : timeBoxes_) {
        box->setEnabled(state.timeBoxesEnabled);
    }
}

void OptionsDialog::onOk() {
    // The result holds either an error naming the box to fix, or the confirmed option values.
    const settings::OptionsFormResult result = settings::confirmOptionsForm(formState(), values_);
    if (const auto* refused = std::get_if<settings::OptionsFormError>(&result)) {
        host_.showMessage(refused->text, refused->title, refused->icon);
        // Focus goes to the time box the error names, and the dialog stays open with the user's
        // text unchanged.
        timeBox(refused->focus)->setFocus(Qt::OtherFocusReason);
        return;
    }

    // The confirmed values replace values_ in full; the two fields below are not part of the form
    // state, so they are copied in afterwards.
    values_ = std::get<settings::OptionValues>(result);
    // The narrowing is bounded by the spin box's range, whose top comes from usableFilesAtOnce.
    values_.filesAtOnce = static_cast<std::int16_t>(filesAtOnceBox_->value());
    if (existingBox_->currentIndex() >= 0) {
        values_.existingSet = static_cast<std::int16_t>(existingBox_->currentData().toInt());
    }
    // All six boxes at zero turn the cutter off; the check box shows it until the dialog
    // closes.
    cutterBox_->setChecked(values_.musicCutter != 0);
    // A file that cannot be written stays as it was; the values in memory are already changed
    // and the dialog closes all the same.
    if (folders_.makeConfigFolder() == settings::WriteResult::Written) {
        (void)settings::OptionsFile(folders_.writePath(settings::kOptionsFileName)).write(values_);
    }
    accept();
}

void OptionsDialog::paintEvent(QPaintEvent* event) {
    // A background that failed to load leaves a null image; the dialog then gets only the default
    // painting.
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
        // Before the first show the frame may not be known yet, so the size is never taken smaller
        // than the client area.
        const QSize outer = frameGeometry().size().expandedTo(size());
        // Centring uses the outer size: on a screen 1920 pixels wide with an outer width of 700, x
        // becomes (1920 - 700) / 2 = 610.
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
    QDialog::showEvent(event);
}

} // namespace sonvark::app
