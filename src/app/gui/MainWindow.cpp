#include "app/gui/MainWindow.h"

#include "app/gui/CommandDispatcher.h"
#include "app/gui/DropOverlay.h"
#include "app/gui/LabelText.h"
#include "app/gui/ListViewDropTarget.h"
#include "app/gui/MainWindowLayout.h"
#include "app/gui/MenuWindow.h"
#include "app/gui/OptionsDialog.h"
#include "app/gui/PlanDialog.h"
#include "app/gui/ProgressBarWidget.h"
#include "app/gui/ShortcutKeys.h"
#include "app/gui/SkinCaptionLabel.h"
#include "base/ProgramVersion.h"
#include "chrome/BrowseForFolder.h"
#include "chrome/OutputFolderSelection.h"
#include "chrome/gui/ButtonSkin.h"
#include "chrome/gui/ColourKey.h"
#include "chrome/gui/ImageButton.h"
#include "chrome/gui/WindowDragger.h"
#include "engine/MovingBar.h"
#include "engine/run/PlanPlace.h"
#include "engine/run/StartCommand.h"
#include "filelist/AddFileByDialog.h"
#include "filelist/DropHandling.h"
#include "filelist/FileListOperations.h"
#include "filelist/gui/FileListTableModel.h"
#include "platform/FileSystem.h"
#include "platform/ProcessList.h"
#include "platform/StagingFolder.h"
#include "settings/OptionsFile.h"
#include "settings/SettingsFolders.h"
#include "settings/StartupSettings.h"
#include "settings/StoredFolder.h"
#include "settings/WorkingFileCleanup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

// The program's pictures are compiled into the GUI library, which is a static library: the
// linker keeps them only when something names them.
static void registerProgramResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(sonvark);
        return true;
    }();
    (void)registered;
}

namespace sonvark::app {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kStartTimerMilliseconds = 100;
constexpr int kMovingBarMilliseconds = 50;
constexpr int kPlacementMilliseconds = 50;
// Start-up parks the window so that only this corner of it (in twips) lies on the screen.
constexpr int kParkedCornerTwips = 100;
QFont designFont(double points, QFont::Weight weight = QFont::Normal) {
    QFont font;
    // Tahoma where it is installed; otherwise a face of about its width, so that the labels of
    // the layout keep fitting their places, and the system's sans-serif face at last.
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace

MainWindow::MainWindow(MainWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      context_(std::move(context)), staging_(context_.paths.stagingFolder, context_.codePage) {
    setObjectName(QStringLiteral("frmMain"));
    layoutDpiX_ = context_.layoutDpi.value_or(logicalDpiX());
    layoutDpiY_ = context_.layoutDpi.value_or(logicalDpiY());
    scaler_ = chrome::LayoutScaler(chrome::LayoutScaler::factorsForDpi(layoutDpiX_, layoutDpiY_));
    registerProgramResources();
    background_ = QImage(QStringLiteral(":/background.png"));
    setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    setFont(designFont(layout::kWindowFontPoints));

    window::WindowSurface& surface = *this;
    windowModel_ =
        std::make_unique<window::MainWindowModel>(surface, context_.host, context_.paths, options_);
    buildControls();
    connectControls();
    runStartUpSequence();
}

MainWindow::~MainWindow() {
    // Closing the window lays the list view out once more, after the file list (a member) is
    // gone; the view must stop reading the list through its model before that.
    fileListView_->setModel(nullptr);
}

// ---- Building ----

int MainWindow::designPixels(int twips, Qt::Orientation orientation) const {
    // As designed, a control's twips become pixels at the screen's own density; the scaling
    // step then brings every place and size back onto its pixel of the background picture.
    const double dpi = orientation == Qt::Horizontal ? layoutDpiX_ : layoutDpiY_;
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

void MainWindow::placeAtDesign(QWidget& control, const layout::TwipsRect& twips) const {
    control.setGeometry(
        designPixels(twips.left, Qt::Horizontal), designPixels(twips.top, Qt::Vertical),
        designPixels(twips.width, Qt::Horizontal), designPixels(twips.height, Qt::Vertical));
}

void MainWindow::buildControls() {
    setFixedSize(designPixels(layout::kClientWidth, Qt::Horizontal),
                 designPixels(layout::kClientHeight, Qt::Vertical));

    fileListView_ = new ListViewDropTarget(this);
    placeAtDesign(*fileListView_, layout::kLV);
    model_ = new filelist::FileListTableModel(files_, this);
    fileListView_->setModel(model_);

    placeholder_ = new QWidget(this);
    placeholder_->setObjectName(QStringLiteral("picText"));
    placeAtDesign(*placeholder_, layout::kPicText);
    placeholder_->setAutoFillBackground(true);
    QPalette listBackground = placeholder_->palette();
    listBackground.setColor(QPalette::Window, fileListView_->palette().color(QPalette::Base));
    placeholder_->setPalette(listBackground);
    placeholderText_ = new QLabel(placeholder_);
    placeholderText_->setObjectName(QStringLiteral("lblText"));
    placeAtDesign(*placeholderText_, layout::kLblText);
    placeholderText_->setAlignment(Qt::AlignCenter);
    placeholderText_->setFont(designFont(layout::kWindowFontPoints, QFont::Bold));
    QPalette grey = placeholderText_->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    placeholderText_->setPalette(grey);

    const auto comboBox = [this](const char* name, const layout::TwipsRect& place,
                                 const char* tip) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(QString::fromLatin1(tip));
        placeAtDesign(*box, place);
        return box;
    };
    boxes_.formatBox = comboBox("cmbOF", layout::kCmbOF, "Output Format");
    boxes_.bitrateBox = comboBox("cmbBR", layout::kCmbBR, "Audio Bitrate");
    boxes_.rateBox = comboBox("cmbR", layout::kCmbR, "Audio Rate");
    boxes_.channelBox =
        comboBox("cmbChannel", layout::kCmbChannel, "MP3 Audio Channel(Stereo or Mono)");
    boxes_.unitBox = comboBox("cmbUnit", layout::kCmbUnit, "Unit of the Split Time");

    boxes_.splitBox = new QLineEdit(this);
    boxes_.splitBox->setObjectName(QStringLiteral("txtSplit"));
    boxes_.splitBox->setToolTip(QStringLiteral("Split Time Unit"));
    boxes_.splitBox->setAccessibleDescription(
        QStringLiteral("The length of each piece, in the unit chosen beside it"));
    placeAtDesign(*boxes_.splitBox, layout::kTxtSplit);

    boxes_.folderBox = new QLineEdit(this);
    boxes_.folderBox->setObjectName(QStringLiteral("txtPath"));
    boxes_.folderBox->setToolTip(QStringLiteral("Select a Folder to Output"));
    boxes_.folderBox->setReadOnly(true);
    boxes_.folderBox->setAccessibleDescription(
        QStringLiteral("Where the pieces are written; Browse chooses another folder"));
    placeAtDesign(*boxes_.folderBox, layout::kTxtPath);
    boxes_.fillLists();

    browseButton_ = new QPushButton(QStringLiteral("Browse"), this);
    browseButton_->setObjectName(QStringLiteral("cmdBrowse"));
    placeAtDesign(*browseButton_, layout::kCmdBrowse);

    progressBar_ = new ProgressBarWidget(this);
    placeAtDesign(*progressBar_, layout::kImgPB);
    progressBar_->setReading(0, QStringLiteral("0%"), QString());
    progressCaption_ = new QLabel(QStringLiteral("0%"), this);
    progressCaption_->setObjectName(QStringLiteral("lblPB"));
    progressCaption_->setAlignment(Qt::AlignCenter);
    progressCaption_->setFont(designFont(layout::kProgressFontPoints, QFont::Bold));
    progressCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeAtDesign(*progressCaption_, layout::kLblPB);

    buildToolbar();

    commandWord_ = new QLineEdit(this);
    commandWord_->setObjectName(QStringLiteral("txtAction"));
    commandWord_->hide();

    dropCover_ = new DropOverlay(this);

    buildCaptions();

    startTimer_.setObjectName(QStringLiteral("Timer1"));
    startTimer_.setSingleShot(true);
    startTimer_.setInterval(kStartTimerMilliseconds);
    movingBarTimer_.setObjectName(QStringLiteral("Timer2"));
    movingBarTimer_.setInterval(kMovingBarMilliseconds);
    placementTimer_.setObjectName(QStringLiteral("Timer3"));
    placementTimer_.setSingleShot(true);
    placementTimer_.setInterval(kPlacementMilliseconds);
    runTimer_.setObjectName(QStringLiteral("runTimer"));
    runTimer_.setSingleShot(true);
    folderAddTimer_.setObjectName(QStringLiteral("folderAddTimer"));
    folderAddTimer_.setInterval(0);

    // What is drawn later lies on top: the bar under its label, the placeholder over the list.
    progressCaption_->raise();
    placeholder_->raise();

    orderTabs();
}

// The captions of the settings and panels are labels over the skin, each the label (buddy) of its
// control, and each control is named by its caption: a screen reader says "Bitrate (kbps), 128,
// combo box" where the eye reads the caption over the box.
void MainWindow::buildCaptions() {
    constexpr double kTwipsPerSkinPixel = 15.0;
    for (const layout::SkinCaption& caption : layout::kSkinCaptions) {
        auto* label = new SkinCaptionLabel(caption, this);
        const QRect place = label->skinPlace();
        placeAtDesign(*label, {static_cast<int>(place.x() * kTwipsPerSkinPixel),
                               static_cast<int>(place.y() * kTwipsPerSkinPixel),
                               static_cast<int>(place.width() * kTwipsPerSkinPixel),
                               static_cast<int>(place.height() * kTwipsPerSkinPixel)});
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(caption.control));
        if (control != nullptr) {
            label->setBuddy(control);
            control->setAccessibleName(label->text());
        }
    }
}

// Tab follows the window as it reads and as the work goes: the toolbar (where files are added)
// from left to right, the list of files under it, then the settings down the right-hand side
// and the start button last. The output folder box is read-only but takes the focus, so that
// a screen reader can read the folder out before Browse.
void MainWindow::orderTabs() {
    std::vector<QWidget*> order;
    for (const auto& toolbar : layout::kToolbar) {
        order.push_back(&toolbarImage(toolbar.command));
    }
    order.insert(order.end(), {fileListView_, boxes_.splitBox, boxes_.unitBox, boxes_.formatBox,
                               boxes_.bitrateBox, boxes_.rateBox, boxes_.channelBox,
                               boxes_.folderBox, browseButton_, convertButton_});
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::buildToolbar() {
    const auto hoverPicture = [](const layout::HoverImage& image) {
        return QPixmap(QStringLiteral(":/") + QString::fromLatin1(image.hoverPicture));
    };
    skin_ = new chrome::ButtonSkin(this);
    for (const auto& [command, entry] : layout::kToolbar) {
        const int number = layout::toolbarImageNumber(command);
        auto* image = new chrome::ImageButton(this);
        image->setObjectName(QStringLiteral("imgToolbar%1").arg(number));
        placeAtDesign(*image, entry.place);
        toolbarButtons_[static_cast<size_t>(number)] = image;
        skin_->addToolbarImage(number, *image, hoverPicture(entry));
        // Named as the skin labels it, so that a screen reader says what the eye reads.
        image->setAccessibleName(QString::fromLatin1(entry.caption));
        image->setFocusMarkColour(QColor::fromRgb(layout::kToolbarFocusMark));
    }
    convertButton_ = new chrome::ImageButton(this);
    convertButton_->setObjectName(QStringLiteral("imgConvert"));
    placeAtDesign(*convertButton_, layout::kImgConvert.place);
    convertHover_ = hoverPicture(layout::kImgConvert);
    stopHover_ = hoverPicture(layout::kImgStop);
    stopPicture_ = QPixmap(QStringLiteral(":/") + QString::fromLatin1(layout::kStopPicture));
    skin_->setConvertImage(*convertButton_, convertHover_);
    convertButton_->setFocusMarkColour(QColor::fromRgb(layout::kConvertFocusMark));
    showControls(windowModel_->controls());
}

chrome::ImageButton& MainWindow::toolbarImage(layout::ToolbarCommand command) const {
    return *toolbarButtons_.at(static_cast<size_t>(layout::toolbarImageNumber(command)));
}

void MainWindow::connectControls() {
    for (const auto& toolbar : layout::kToolbar) {
        const layout::ToolbarCommand command = toolbar.command;
        connect(&toolbarImage(command), &chrome::ImageButton::clicked, this,
                [this, command] { runToolbarCommand(command); });
    }
    connect(convertButton_, &chrome::ImageButton::clicked, this, &MainWindow::convertImageClicked);
    connect(browseButton_, &QPushButton::clicked, this, &MainWindow::browseForOutputFolder);
    connect(boxes_.formatBox, &QComboBox::currentIndexChanged, this,
            [this] { boxes_.enableForFormat(); });
    connect(boxes_.unitBox, &QComboBox::currentIndexChanged, this,
            [this] { boxes_.enableForUnit(); });

    connect(model_, &filelist::FileListTableModel::placeholderUpdated, this,
            &MainWindow::showPlaceholder);
    connect(fileListView_, &ListViewDropTarget::dragEntered, this, &MainWindow::showDropCover);
    connect(fileListView_, &ListViewDropTarget::dropped, this, &MainWindow::dropOnList);
    connect(dropCover_, &DropOverlay::dropped, this, &MainWindow::dropOnCover);
    connect(dropCover_, &DropOverlay::clicked, dropCover_, &QWidget::hide);

    dispatcher_ = new CommandDispatcher(*commandWord_, this);
    dispatcher_->bind(QString::fromLatin1(kRemoveSelectedWord), [this] {
        filelist::removeSelectedEntry(files_, fileListView_->selectedRow());
    });
    bindKeys();
    fileListView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileListView_, &QWidget::customContextMenuRequested, this, &MainWindow::popUpPlanMenu);

    auto* dragger = new chrome::WindowDragger(*this);
    dragger->addAfterMoveStep([this] { dropCover_->hide(); });
    dragger->addAfterMoveStep([this] { skin_->clearAll(); });

    connect(&startTimer_, &QTimer::timeout, this, &MainWindow::startRunOnTimer);
    connect(&movingBarTimer_, &QTimer::timeout, this, [this] { windowModel_->moveBar(); });
    connect(&placementTimer_, &QTimer::timeout, this, &MainWindow::applyColourKeyAndCentre);
    connect(&runTimer_, &QTimer::timeout, this, [this] { followRun(run_->tick()); });
    connect(&folderAddTimer_, &QTimer::timeout, this, &MainWindow::addFolderStep);
}

// Every key clicks a button or writes the menu's command word, so a key runs what the mouse
// runs and is away whenever that is.
void MainWindow::bindKeys() {
    for (const auto& [command, entry] : layout::kToolbar) {
        const QList<QKeySequence> keys = commandKeys(windowCommand(command));
        chrome::ImageButton& image = toolbarImage(command);
        image.setToolTip(tooltipWithKeys(QString::fromLatin1(entry.caption), keys));
        if (!keys.isEmpty()) {
            clickOnKeys(keys, image);
        }
    }
    clickOnKeys(convertKeys(), *convertButton_);
    // Shift+F10 opens the list's context menu as the menu key does.
    keyWhileFocused(QKeySequence(Qt::SHIFT | Qt::Key_F10), *fileListView_, *fileListView_, [this] {
        popUpPlanMenu(fileListView_->visualRect(fileListView_->currentIndex()).center());
    });
    keyWhileFocused(removeSelectedKey(), *fileListView_,
                    toolbarImage(layout::ToolbarCommand::Remove),
                    [this] { commandWord_->setText(QString::fromLatin1(kRemoveSelectedWord)); });
}

// ---- Start-up and end ----

void MainWindow::runStartUpSequence() {
    Host& host = context_.host;
    const ProgramPaths& paths = context_.paths;

    // Prepared off the screen, so that nothing half-built is seen.
    move(designPixels(kParkedCornerTwips, Qt::Horizontal) - width(),
         designPixels(kParkedCornerTwips, Qt::Vertical) - height());

    dialogs_ = std::make_unique<chrome::FileDialogs>(host);
    QCoreApplication::processEvents();

    showBarWidth(0);

    run_ = std::make_unique<engine::ConversionRun>(
        *windowModel_, files_, options_, context_.codePage,
        engine::RunFolders{paths.programFolder, paths.stagingFolder}, context_.converter);

    // The defaults, then setup.ini, then the default output folder for an empty path; and the
    // values of options.ini.
    const settings::StartupSettings startup =
        settings::loadStartupSettings(settingsFolders(), paths.defaultOutputFolder);
    boxes_.show(startup.choices);
    startFolder_ = startup.choices.outputFolder;
    setWindowTitle(QString::fromStdString(mainWindowCaption()));
    options_ = startup.options;

    scaler_.scaleWindow(*this, boxes_.folderBox);
    barFullPixels_ = scaler_
                         .scaled(QRect(0, 0, designPixels(layout::kImgPB.width, Qt::Horizontal),
                                       designPixels(layout::kImgPB.height, Qt::Vertical)))
                         .width();
    progressBar_->setFrameWidth(barFullPixels_);
    showBarWidth(windowModel_->barWidth());
    // The Format column takes the rest of the list's width (about 1410 twips), so that no
    // scroll bar is needed while names fit.
    fileListView_->header()->resizeSection(
        filelist::FileListTableModel::FileNameColumn,
        scaler_.scaled(QRect(0, 0, designPixels(layout::kFileNameColumnWidth, Qt::Horizontal), 0))
            .width());
    showPlaceholder();

    update();
    placementTimer_.start();

    dropCover_->setGeometry(fileListView_->geometry());

    // Emptied rather than deleted: the folder stays ours for as long as the program runs.
    platform::emptyStagingFolder(paths.stagingFolder);
}

settings::SettingsFolders MainWindow::settingsFolders() const {
    return {context_.paths.configFolder, context_.paths.programFolder};
}

void MainWindow::applyColourKeyAndCentre() {
    placementTimer_.stop();
    chrome::ColourKey::applyTo(*this, background_);
    if (const QScreen* where = screen()) {
        const QRect area = where->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
    QCoreApplication::processEvents();
}

void MainWindow::saveSettingsAndExit() {
    settings::ConversionChoices choices = windowModel_->currentChoices();
    auto stored = settings::storedFolder(choices.outputFolder, startFolder_);
    if (stored.outcome == settings::FolderStored::PreviousKept) {
        context_.host.showMessage(
            window::unstorableFolderMessage(choices.outputFolder, stored.folder), "Sonvark",
            MessageIcon::Exclamation);
    }
    choices.outputFolder = std::move(stored.folder);
    // A folder that cannot be written keeps its earlier files; the program ends all the same.
    (void)settings::saveWindowSettings(settingsFolders(), choices);
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (closed_) {
        return;
    }
    closed_ = true;
    startTimer_.stop();
    movingBarTimer_.stop();
    placementTimer_.stop();
    // A run is not stepped any more: its converter is left to finish on its own, and the run
    // ends with the window.
    runTimer_.stop();
    folderAddTimer_.stop();
    (void)settings::deleteWorkingFiles(context_.paths.stagingFolder);
    emit ended(run_ && run_->running() ? EndedDuring::Run : EndedDuring::Idle);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.isNull()) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    painter.drawImage(0, 0, background_);
}

// ---- Commands ----

void MainWindow::runToolbarCommand(layout::ToolbarCommand command) {
    window::carryOut(windowModel_->click(windowCommand(command), run_->running()), *this,
                     *windowModel_, *run_, files_);
}

// During a run the start image is the Stop button.
void MainWindow::convertImageClicked() {
    window::carryOut(windowModel_->click(window::Command::Convert, run_->running()), *this,
                     *windowModel_, *run_, files_);
}

void MainWindow::addFiles() {
    // Made early so that the dialog can stage at once; the staging step asks again before it
    // copies and never writes into a folder that is not ready.
    (void)platform::prepareStagingFolder(context_.paths.stagingFolder);
    tellNotAdded(filelist::addFileByDialog(files_, *dialogs_, staging_));
}

void MainWindow::popUpRemoveMenu() {
    if (!removeMenu_) {
        removeMenu_ = std::make_unique<MenuWindow>(files_, context_.host, *commandWord_);
    }
    // A click pops the menu up under the pointer; a key pops it up under the image, where the
    // user's eyes are, wherever the pointer happens to rest.
    const chrome::ImageButton& image = toolbarImage(layout::ToolbarCommand::Remove);
    const QPoint pointer = QCursor::pos();
    const bool overImage = image.rect().contains(image.mapFromGlobal(pointer));
    removeMenu_->popupAt(overImage ? pointer : image.mapToGlobal(QPoint(0, image.height())));
}

void MainWindow::showOptions() {
    OptionsDialog optionsDialog(context_.host, options_, settingsFolders(), this);
    optionsDialog.exec();
}

// A message box with the three answers as buttons and the check box under them; the buttons
// carry their captions as names, so a screen reader says them as they are shown. Cancel is the
// default and the Escape button: only a deliberate answer changes the output folder.
window::OlderSetAnswer MainWindow::askAboutOlderSets(const std::string& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Sonvark"),
                    QString::fromStdString(question), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("olderSetQuestion"));
    box.setAccessibleName(QString::fromLatin1(window::kOlderSetTitle));
    QPushButton* replace =
        box.addButton(QString::fromLatin1(window::kReplaceCaption), QMessageBox::AcceptRole);
    replace->setObjectName(QStringLiteral("btnReplace"));
    QPushButton* keepBoth =
        box.addButton(QString::fromLatin1(window::kKeepBothCaption), QMessageBox::AcceptRole);
    keepBoth->setObjectName(QStringLiteral("btnKeepBoth"));
    QPushButton* cancel =
        box.addButton(QString::fromLatin1(window::kCancelCaption), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // A stray Return (the key that may have started the run) must not replace anything.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    auto* remember = new QCheckBox(QString::fromLatin1(window::kRememberCaption), &box);
    remember->setObjectName(QStringLiteral("chkRemember"));
    box.setCheckBox(remember);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    const window::OlderSetChoice choice = clicked == replace    ? window::OlderSetChoice::Replace
                                          : clicked == keepBoth ? window::OlderSetChoice::KeepBoth
                                                                : window::OlderSetChoice::Cancel;
    return {choice, remember->isChecked()};
}

// The answer is kept like any option: in memory at once, and in options.ini when its folder
// can be written; a file that cannot be written leaves the answer kept for this session only.
void MainWindow::rememberExistingSet(std::int16_t existingSet) {
    options_.existingSet = existingSet;
    (void)settings::storeOptions(settingsFolders(), options_);
}

void MainWindow::startRunOnTimer() {
    startTimer_.stop();
    windowModel_->startTimerFired();
    followRun(run_->begin());
}

// The run goes on from the run timer, step by step, and the window answers in between.
void MainWindow::followRun(engine::RunStep step) {
    if (step.running && !closed_) {
        runTimer_.start(step.nextTickMilliseconds);
    }
}

// The folder is asked for at once; its tree joins the list in slices, one per pass of the
// event loop, so that a tree of many thousand files never keeps the window from answering.
void MainWindow::addFolder() {
    if (folderAdding_) {
        return; // the folder chosen before is still being added
    }
    folderAdding_ = std::make_unique<filelist::FolderAdding>(
        files_, chrome::browseForFolder(context_.host, context_.codePage));
    folderAddTimer_.start();
}

// Dropped folders are searched just as Add Folder searches its folder, in slices. Folders
// dropped while another search is going on wait for it and are searched next.
void MainWindow::searchFolders(std::vector<std::string> folders) {
    if (folders.empty()) {
        return;
    }
    if (folderAdding_) {
        waitingFolders_.insert(waitingFolders_.end(), std::make_move_iterator(folders.begin()),
                               std::make_move_iterator(folders.end()));
        return;
    }
    folderAdding_ = std::make_unique<filelist::FolderAdding>(files_, std::move(folders));
    folderAddTimer_.start();
}

void MainWindow::addFolderStep() {
    if (folderAdding_->step()) {
        return;
    }
    folderAddTimer_.stop();
    const filelist::SearchReport report = folderAdding_->takeReport();
    folderAdding_.reset();
    searchFolders(std::exchange(waitingFolders_, {}));
    if (!report.empty()) {
        context_.host.showMessage(filelist::searchReportMessage(report), "Add Folder",
                                  MessageIcon::Exclamation);
    }
}

void MainWindow::browseForOutputFolder() {
    boxes_.showOutputFolder(chrome::selectOutputFolder(context_.host, context_.codePage,
                                                       context_.paths.defaultOutputFolder));
}

// ---- The file list ----

void MainWindow::showPlaceholder() {
    placeholderText_->setText(shownLabelText(files_.placeholderCaption()));
    fitPlaceholder();
    placeholder_->setVisible(files_.placeholderVisible());
}

// Where the system lacks Tahoma, a wider face could cut the placeholder's text at both ends.
// The label then takes the whole placeholder, and the placeholder grows about its centre.
void MainWindow::fitPlaceholder() {
    const int needed = placeholderText_->fontMetrics().horizontalAdvance(placeholderText_->text()) +
                       placeholderText_->margin() * 2 + 4;
    if (needed <= placeholderText_->width()) {
        return;
    }
    if (needed > placeholder_->width()) {
        const QRect place = placeholder_->geometry();
        const int grow = needed - place.width();
        placeholder_->setGeometry(place.x() - grow / 2, place.y(), needed, place.height());
    }
    placeholderText_->setGeometry(0, placeholderText_->y(), placeholder_->width(),
                                  placeholderText_->height());
}

void MainWindow::showDropCover() {
    dropCover_->setGeometry(fileListView_->geometry());
    dropCover_->show();
    dropCover_->raise();
}

void MainWindow::dropOnCover(const std::vector<std::string>& files) {
    if (!files.empty()) {
        // Made early so that the dialog can stage at once; the staging step asks again before
        // it copies and never writes into a folder that is not ready.
        (void)platform::prepareStagingFolder(context_.paths.stagingFolder);
        filelist::DroppedNames parted = filelist::partDroppedFolders(files);
        const auto refused = filelist::dropOnOverlay(files_, parted.others, staging_);
        dropCover_->hide();
        tellNotAdded(refused);
        searchFolders(std::move(parted.folders));
        return;
    }
    dropCover_->hide();
}

void MainWindow::dropOnList(const std::vector<std::string>& files) {
    if (!files.empty()) {
        filelist::DroppedNames parted = filelist::partDroppedFolders(files);
        tellNotAdded(filelist::dropOnListView(files_, parted.others));
        searchFolders(std::move(parted.folders));
    }
}

void MainWindow::tellNotAdded(const std::vector<filelist::NotAdded>& refused) {
    if (!refused.empty()) {
        context_.host.showMessage(filelist::notAddedFilesMessage(refused), "Add Files",
                                  MessageIcon::Exclamation);
    }
}

// ---- The window as the model's surface ----

settings::ConversionChoices MainWindow::choices() {
    return boxes_.read();
}

// While the commands are away a run is armed or goes on, and the start image is Stop.
void MainWindow::showControls(const window::ControlStates& states) {
    for (chrome::ImageButton* image : toolbarButtons_) {
        if (image != nullptr) {
            image->setEnabled(states.toolbarEnabled);
        }
    }
    if (states.convertFace == window::ConvertFace::Stop) {
        skin_->setConvertLook(stopPicture_, stopHover_);
    } else {
        skin_->setConvertLook(QPixmap(), convertHover_);
    }
    const QString action = QString::fromStdString(states.convertCaption);
    convertButton_->setToolTip(tooltipWithKeys(action, convertKeys()));
    convertButton_->setAccessibleName(action);
}

void MainWindow::showBarWidth(int width) {
    const int pixels = static_cast<int>(
        std::lround(static_cast<double>(width) * barFullPixels_ / engine::kFullBarWidth));
    progressBar_->resize(pixels, progressBar_->height());
}

void MainWindow::showReading(const window::BarReading& reading) {
    const QString caption = QString::fromStdString(reading.caption);
    const QString timeLeft = QString::fromStdString(reading.timeLeft);
    progressCaption_->setText(caption);
    progressCaption_->setToolTip(timeLeft);
    progressBar_->setReading(reading.percent, caption, timeLeft);
}

bool MainWindow::captionFits(const std::string& text) const {
    return progressCaption_->fontMetrics().horizontalAdvance(QString::fromStdString(text)) <=
           progressCaption_->width();
}

// The summary stays readable on the progress bar and its caption after the run.
void MainWindow::showRunSummary(const std::string& summary) {
    progressBar_->setAccessibleDescription(QString::fromStdString(summary));
    if (!summary.empty()) {
        progressCaption_->setToolTip(QString::fromStdString(summary));
    }
}

void MainWindow::startStartTimer() {
    startTimer_.start();
}

void MainWindow::stopStartTimer() {
    startTimer_.stop();
}

void MainWindow::runMovingBar(engine::BarAnimation state) {
    if (state == engine::BarAnimation::On) {
        movingBarTimer_.start();
    } else {
        movingBarTimer_.stop();
    }
}

window::RowMarks& MainWindow::rowMarks() {
    return model_->marks();
}

// ---- The plan of one file ----

// A right-click on a row, or the menu key on the current one, offers that file's plan.
void MainWindow::popUpPlanMenu(const QPoint& at) {
    QModelIndex index = fileListView_->indexAt(at);
    if (!index.isValid()) {
        index = fileListView_->currentIndex();
    }
    if (!index.isValid()) {
        return;
    }
    const int row = index.row();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuFile"));
    menu->setAccessibleName(QStringLiteral("File"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* plan = menu->addAction(QStringLiteral("Show the planned pieces"));
    connect(plan, &QAction::triggered, this, [this, row] { showPlan(row); });
    menu->popup(fileListView_->viewport()->mapToGlobal(fileListView_->visualRect(index).center()));
}

// The plan runs with the settings boxes as they are now and a converter path of its own, so
// that a conversion going on and the plan never end each other's converters. One plan is
// shown at a time.
void MainWindow::showPlan(int row) {
    if (row < 0 || row >= files_.count()) {
        return;
    }
    delete planDialog_;
    engine::PlanPlace place = engine::preparePlanPlace(
        context_.paths.programFolder, context_.paths.stagingFolder, context_.converter);
    planDialog_ = new PlanDialog(files_.at(row), choices(), options_, context_.codePage,
                                 std::move(place), this);
    planDialog_->setAttribute(Qt::WA_DeleteOnClose);
    planDialog_->show();
    planDialog_->startPlanning();
}

} // namespace sonvark::app
