#include "app/gui/MainWindow.h"

#include "app/gui/CommandDispatcher.h"
#include "app/gui/DropOverlay.h"
#include "app/gui/LabelText.h"
#include "app/gui/ListViewDropTarget.h"
#include "app/gui/MainWindowLayout.h"
#include "app/gui/MenuWindow.h"
#include "app/gui/OptionsDialog.h"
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
#include "display/EndMessage.h"
#include "display/TimeLeftEstimate.h"
#include "engine/MovingBar.h"
#include "engine/run/StartCommand.h"
#include "filelist/AddFileByDialog.h"
#include "filelist/DropHandling.h"
#include "filelist/FileListOperations.h"
#include "filelist/gui/FileListTableModel.h"
#include "platform/StagingFolder.h"
#include "settings/SettingsFolders.h"
#include "settings/StartupSettings.h"
#include "settings/StoredFolder.h"
#include "settings/WorkingFileCleanup.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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
// The title of the messages that tell how a run went.
constexpr const char* kRunMessageTitle = "Sonvark";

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

// The folder name as a message can show it: each line break becomes a visible mark, since the
// break itself is what the message is about.
std::string withVisibleLineBreaks(const std::string& folder) {
    std::string shown;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (folder[i] == '\r' || folder[i] == '\n') {
            shown += "\u23CE";
            if (folder[i] == '\r' && i + 1 < folder.size() && folder[i + 1] == '\n') {
                ++i;
            }
        } else {
            shown += folder[i];
        }
    }
    return shown;
}

std::string unstorableFolderMessage(const std::string& chosen, const std::string& kept) {
    const std::string previous =
        kept.empty() ? "the default output folder" : "the previous folder \"" + kept + "\"";
    return "The output folder \"" + withVisibleLineBreaks(chosen) +
           "\" cannot be saved because its name holds a line break; " + previous +
           " is kept in the settings.";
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

    runClock_.start();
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
    showConvertLook(engine::Commands::Enabled);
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

    auto* dragger = new chrome::WindowDragger(*this);
    dragger->addAfterMoveStep([this] { dropCover_->hide(); });
    dragger->addAfterMoveStep([this] { skin_->clearAll(); });

    connect(&startTimer_, &QTimer::timeout, this, &MainWindow::startRunOnTimer);
    connect(&movingBarTimer_, &QTimer::timeout, this,
            [this] { setBarWidth(engine::MovingBar::next(barWidth())); });
    connect(&placementTimer_, &QTimer::timeout, this, &MainWindow::applyColourKeyAndCentre);
    connect(&runTimer_, &QTimer::timeout, this, [this] { followRun(run_->tick()); });
    connect(&folderAddTimer_, &QTimer::timeout, this, &MainWindow::addFolderStep);
}

// Every key clicks a button or writes the menu's command word, so a key runs what the mouse
// runs and is away whenever that is.
void MainWindow::bindKeys() {
    for (const auto& [command, entry] : layout::kToolbar) {
        QList<QKeySequence> keys;
        for (const ToolbarShortcut& shortcut : kToolbarShortcuts) {
            if (shortcut.command == command) {
                keys.push_back(QKeySequence(QString::fromLatin1(shortcut.keys)));
            }
        }
        chrome::ImageButton& image = toolbarImage(command);
        image.setToolTip(tooltipWithKeys(QString::fromLatin1(entry.caption), keys));
        if (!keys.isEmpty()) {
            clickOnKeys(keys, image);
        }
    }
    clickOnKeys(convertKeys(), *convertButton_);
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

    setBarWidth(0);

    run_ = std::make_unique<engine::ConversionRun>(
        *this, files_, options_, context_.codePage,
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
    setBarWidth(barWidthTwips_);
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
    settings::ConversionChoices choices = currentChoices();
    auto stored = settings::storedFolder(choices.outputFolder, startFolder_);
    if (stored.outcome == settings::FolderStored::PreviousKept) {
        context_.host.showMessage(unstorableFolderMessage(choices.outputFolder, stored.folder),
                                  "Sonvark", MessageIcon::Exclamation);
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
    switch (command) {
    case layout::ToolbarCommand::AddFile:
        // Made early so that the dialog can stage at once; the staging step asks again before
        // it copies and never writes into a folder that is not ready.
        (void)platform::prepareStagingFolder(context_.paths.stagingFolder);
        tellNotAdded(filelist::addFileByDialog(files_, *dialogs_, staging_));
        break;
    case layout::ToolbarCommand::AddFolder:
        addFolder();
        break;
    case layout::ToolbarCommand::Remove:
        popUpRemoveMenu();
        break;
    case layout::ToolbarCommand::Options:
        showOptions();
        break;
    case layout::ToolbarCommand::Help: {
        // The manual is installed with the program, so it opens without a network. Without
        // a program to show it, the user is told where it is.
        const std::string manual = context_.paths.manualFile();
        if (!context_.host.openInShell(manual)) {
            context_.host.showMessage("The help could not be opened: no program to show it was "
                                      "found. It is the file " +
                                          manual + ".",
                                      "Help", MessageIcon::Exclamation);
        }
        break;
    }
    case layout::ToolbarCommand::Exit:
        saveSettingsAndExit();
        break;
    }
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

void MainWindow::startCommand() {
    switch (run_->start()) {
    case engine::StartResult::Armed:
        break;
    case engine::StartResult::EmptyList:
        context_.host.showMessage(engine::kEmptyListMessage, "Add", MessageIcon::Exclamation);
        break;
    case engine::StartResult::InvalidPieceLength:
        context_.host.showMessage(engine::pieceLengthRefusalText(currentChoices()), "Split",
                                  MessageIcon::Exclamation);
        break;
    }
}

// During a run the start image is the Stop button.
void MainWindow::convertImageClicked() {
    if (run_->running()) {
        run_->stop();
        return;
    }
    if (startTimer_.isActive()) {
        // Stopped before the run began: nothing has been started or written.
        startTimer_.stop();
        setCommands(engine::Commands::Enabled);
        progress(0.0, "Stopped.");
        return;
    }
    if (commandsEnabled_) {
        startCommand();
    }
}

// While the commands are away a run is armed or goes on, and the start image is Stop.
void MainWindow::showConvertLook(engine::Commands commands) {
    const QString action = commands == engine::Commands::Disabled
                               ? QString::fromLatin1(layout::kImgStop.caption)
                               : QString::fromLatin1(layout::kImgConvert.caption);
    if (commands == engine::Commands::Disabled) {
        skin_->setConvertLook(stopPicture_, stopHover_);
    } else {
        skin_->setConvertLook(QPixmap(), convertHover_);
    }
    convertButton_->setToolTip(tooltipWithKeys(action, convertKeys()));
    convertButton_->setAccessibleName(action);
}

void MainWindow::startRunOnTimer() {
    startTimer_.stop();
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

// ---- The conversion run's view ----

settings::ConversionChoices MainWindow::currentChoices() {
    return boxes_.read();
}

void MainWindow::setProgressCaption(const std::string& text) {
    progressCaption_->setText(QString::fromStdString(text));
    progressCaption_->setToolTip(QString());
    progressBar_->setReading(progressBar_->percent(), progressCaption_->text(), QString());
}

void MainWindow::setBarWidth(int twips) {
    barWidthTwips_ = std::clamp(twips, 0, engine::kFullBarWidth);
    const int pixels = static_cast<int>(
        std::lround(static_cast<double>(barWidthTwips_) * barFullPixels_ / engine::kFullBarWidth));
    progressBar_->resize(pixels, progressBar_->height());
}

// The caption gets the time left once it is known ("45.6% — 2:10 left"); where the caption's
// place is too narrow for both, the time left is the bar's tooltip and description only.
void MainWindow::progress(double fraction, const std::string& caption) {
    setBarWidth(engine::barWidthFor(fraction));
    const std::optional<int> left =
        timeLeft_.update(static_cast<double>(runClock_.elapsed()) / 1000.0, fraction);
    const QString timeLeft =
        left ? QString::fromStdString(display::timeLeftText(*left)) : QString();
    QString shown = QString::fromStdString(caption);
    if (!timeLeft.isEmpty()) {
        const QString both = shown + QStringLiteral(" \u2014 ") + timeLeft;
        if (progressCaption_->fontMetrics().horizontalAdvance(both) <= progressCaption_->width()) {
            shown = both;
        }
    }
    progressCaption_->setText(shown);
    progressCaption_->setToolTip(timeLeft);
    progressBar_->setReading(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100)),
                             shown, timeLeft);
}

// The window shows a file by its progress; a file that failed in an earlier run loses its mark
// as it is tried again.
void MainWindow::fileStarted(const filelist::FileEntry& entry) {
    model_->clearFailureMark(entry.queuePath);
}

// Files converted side by side show their own progress in their row's Format cell.
void MainWindow::fileProgress(const std::string& input, double fraction) {
    model_->setProgressMark(input, fraction);
}

// A converted file's row leaves the list. A failed file stays on it, marked with its reason,
// and is named in the run's closing message with the other failures.
void MainWindow::fileFinished(const engine::FileOutcome& outcome) {
    model_->clearProgressMark(outcome.input);
    if (outcome.kind == engine::FileOutcome::Kind::Failed) {
        model_->setFailureMark(outcome.input, outcome.reason);
    }
}

void MainWindow::amrEncoderMissing() {
    context_.host.showMessage(engine::kNoAmrEncoderMessage, kRunMessageTitle,
                              MessageIcon::Exclamation);
}

// Before the controls come back: why the run started nothing or could not go on, or, at the
// end of a finished run, the output folder and the reminder sound.
void MainWindow::runEnding(const engine::RunReport& report) {
    unopenedFolderNote_.clear();
    if (report.refusal) {
        const bool pieceLength = report.refusal->cause == engine::RunRefusal::Cause::PieceLength;
        context_.host.showMessage(report.refusal->reason, pieceLength ? "Split" : kRunMessageTitle,
                                  pieceLength ? MessageIcon::Exclamation : MessageIcon::Error);
    }
    if (report.startFailure) {
        if (const auto message = engine::startFailureMessage(*report.startFailure)) {
            context_.host.showMessage(message->text, message->title, message->icon);
        }
    }
    if (report.ending == engine::RunReport::Ending::Finished) {
        const std::string outputFolder = currentChoices().outputFolder;
        if (!context_.host.openInShell(outputFolder)) {
            unopenedFolderNote_ = engine::unopenedFolderNote(outputFolder);
        }
        if (options_.soundReminder == settings::kSoundReminderOn) {
            context_.host.playSound(context_.paths.soundFile());
        }
    }
}

// The closing caption and the controls show how the run ended; the rows of stopped files lose
// their marks. Last come the files that failed, and where the pieces went when their folder
// could not be opened, then the files converted otherwise than asked. The files stopped by the
// user have not failed and are not named.
void MainWindow::runFinished(const engine::RunReport& report) {
    model_->clearProgressMarks();
    const bool toldOfFailures = report.ending == engine::RunReport::Ending::Finished ||
                                report.ending == engine::RunReport::Ending::Interrupted;
    // How many files became how many pieces, and where; then the failures, and where the pieces
    // went when their folder could not be opened.
    std::string message = display::endSummary(report, currentChoices().outputFolder);
    const std::string failures = toldOfFailures ? engine::failureMessage(report) : std::string();
    const std::string folderNote = std::exchange(unopenedFolderNote_, {});
    if (!failures.empty()) {
        message += "\n\n" + failures;
    }
    if (!folderNote.empty()) {
        message += (failures.empty() ? "\n\n" : "\n") + folderNote;
    }
    // The summary stays readable on the progress bar and its caption. A message box is shown
    // only when there is more to tell than the caption's "Done.": failures, or a folder that
    // could not be opened. A clean run ends quietly with its folder open, as it always has.
    progressBar_->setAccessibleDescription(QString::fromStdString(message));
    progressCaption_->setToolTip(QString::fromStdString(message));
    if (!failures.empty() || !folderNote.empty()) {
        context_.host.showMessage(message, kRunMessageTitle,
                                  failures.empty() ? MessageIcon::Information
                                                   : MessageIcon::Exclamation);
    }
    // Files converted otherwise than asked (to MP3 when their audio could not be kept, at fixed
    // lengths when their pauses could not be searched) are told of last: they did not fail.
    if (report.ending == engine::RunReport::Ending::Finished && !report.notes.empty()) {
        context_.host.showMessage(engine::noteMessage(report), kRunMessageTitle,
                                  MessageIcon::Information);
    }
}

void MainWindow::setMovingBar(engine::BarAnimation state) {
    if (state == engine::BarAnimation::On) {
        movingBarTimer_.start();
    } else {
        movingBarTimer_.stop();
    }
}

// The start image stays usable during a run: it is the Stop button then.
void MainWindow::setCommands(engine::Commands state) {
    const bool enabled = state == engine::Commands::Enabled;
    commandsEnabled_ = enabled;
    for (chrome::ImageButton* image : toolbarButtons_) {
        if (image != nullptr) {
            image->setEnabled(enabled);
        }
    }
    showConvertLook(state);
}

void MainWindow::armStart() {
    startTimer_.start();
    // The time left is measured afresh for every run.
    runClock_.start();
    timeLeft_.restart(1.0);
    progressBar_->setAccessibleDescription(QString());
}

} // namespace sonvark::app
