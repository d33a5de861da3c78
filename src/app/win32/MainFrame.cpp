/*
 * The Win32 main window: it builds the skin's controls from the shared layout tables, turns the
 * window's clicks, keys, timers and drops into calls on the window model, the conversion run and
 * the file list, and shows what the model tells it. open must come first: it creates the window,
 * builds the controls, makes the run, then loads and shows the saved settings. Four timers drive
 * the work: a one-shot start delay, the moving bar, one tick of the run at a time, and the adding
 * of folders in slices. The file list reports its changes through the observer methods, which
 * refresh the row count and the placeholder.
 */
#include "app/win32/MainFrame.h"

#include "app/gui/MainWindowLayout.h"
#include "app/gui/SkinCaptions.h"
#include "app/gui/ToolbarCommand.h"
#include "app/win32/PlanDialog.h"
#include "app/win32/Resources.h"
#include "app/win32/SettingDialog.h"
#include "base/ProgramVersion.h"
#include "chrome/BrowseForFolder.h"
#include "chrome/OutputFolderSelection.h"
#include "engine/MovingBar.h"
#include "engine/ffmpeg/FormatBoxes.h"
#include "engine/run/PlanPlace.h"
#include "engine/run/StartCommand.h"
#include "filelist/AddFileByDialog.h"
#include "filelist/DropHandling.h"
#include "filelist/FileListOperations.h"
#include "platform/StagingFolder.h"
#include "platform/win32/gui/ShellDialogs.h"
#include "settings/OptionsFile.h"
#include "settings/SettingLists.h"
#include "settings/StartupSettings.h"
#include "settings/StoredFolder.h"
#include "settings/WorkingFileCleanup.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sonvark::app::win32 {

namespace {

// The window's timers.
constexpr int kStartTimer = 1;
constexpr int kMovingBarTimer = 2;
constexpr int kRunTimer = 3;
constexpr int kFolderAddTimer = 4;
// The delay between startStartTimer and the run's first step.
constexpr int kStartTimerMilliseconds = 100;
// The moving bar's period: one move every 50 ms, twenty a second.
constexpr int kMovingBarMilliseconds = 50;
constexpr std::uint32_t kColourKey = 0xff00ff;
// Every place of the skin in pixels is multiplied by this to give twips.
constexpr int kTwipsPerSkinPixel = 15;
// The drop-down list's room below a box.
constexpr int kDropDownTwips = 3000;

// Controls take ids from 100 up, each the next number; toolbar images take 200 plus the command's
// value, shortcut keys 300 plus their index in kCommandKeys, and menu items 400 on, so that
// clicked can tell each kind from its id alone.
enum ControlId : int {
    kListId = 100,
    kPlaceholderId,
    kFormatId,
    kBitrateId,
    kRateId,
    kChannelId,
    kUnitId,
    kSplitId,
    kFolderId,
    kBrowseId,
    kBarId,
    kConvertId,
    kCaptionId,
    kFirstImageId = 200,
    kFirstKeyId = 300,
    kRemoveSelectedId = 400,
    kRemoveAllId,
    kShowPlanId,
};

// Convert keeps its own id; any other command gets 200 plus its enum value, so a command of value
// 3 gets 203, which clicked turns back into the command by subtracting kFirstImageId.
int imageId(window::Command command) {
    return command == window::Command::Convert ? kConvertId
                                               : kFirstImageId + static_cast<int>(command);
}

// Convert, and any value the switch does not name, falls through to the Convert hover picture.
int hoverResource(window::Command command) {
    switch (command) {
    case window::Command::AddFile:
        return SONVARK_PICTURE_HOVER_ADD;
    case window::Command::AddFolder:
        return SONVARK_PICTURE_HOVER_ADD_FOLDER;
    case window::Command::Remove:
        return SONVARK_PICTURE_HOVER_REMOVE;
    case window::Command::Options:
        return SONVARK_PICTURE_HOVER_SETTING;
    case window::Command::Help:
        return SONVARK_PICTURE_HOVER_HELP;
    case window::Command::Exit:
        return SONVARK_PICTURE_HOVER_EXIT;
    case window::Command::Convert:
        break;
    }
    return SONVARK_PICTURE_HOVER_CONVERT;
}

platform::win32::TwipsPlace twipsPlace(const layout::TwipsRect& place) {
    // Turns left, top, width and height into the four edges: a place at 150, 300 that is 600 by
    // 450 twips gives 150, 300, 750, 750.
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

// Finds a command's image by matching it against the toolbar table through windowCommand; a
// command not found there gets the start button's place.
layout::TwipsRect imagePlace(window::Command command) {
    if (command == window::Command::Convert) {
        return layout::kImgConvert.place;
    }
    for (const auto& entry : layout::kToolbar) {
        if (windowCommand(entry.command) == command) {
            return entry.image.place;
        }
    }
    return layout::kImgConvert.place;
}

} // namespace

// Nothing is shown yet; open creates the window and the run.
MainFrame::MainFrame(Win32Host& host, ProgramPaths paths, const platform::CodePage& codePage,
                     engine::ConverterLocation converter)
    : host_(host), paths_(std::move(paths)), codePage_(codePage), converter_(std::move(converter)),
      window_(*this), staging_(paths_.stagingFolder, codePage_), dialogs_(host_),
      model_(*this, host_, paths_, options_) {
    // From here until the destructor, the file list reports its changes to this frame.
    files_.setObserver(this);
}

MainFrame::~MainFrame() {
    // Unhooked so that the list no longer calls into a frame that is being destroyed.
    files_.setObserver(nullptr);
}

// ---- Building ----

bool MainFrame::open() {
    platform::win32::SkinLook look;
    look.caption = mainWindowCaption();
    look.widthTwips = layout::kClientWidth;
    look.heightTwips = layout::kClientHeight;
    look.backgroundPicture = SONVARK_PICTURE_BACKGROUND;
    look.iconPicture = SONVARK_PICTURE_ICON;
    look.colourKey = kColourKey;
    look.headingPixels = layout::kHeadingPixels;
    look.captionPixels = layout::kCaptionPixels;
    // When the window cannot be made, open returns false before the host's owner, the controls or
    // the run exist.
    if (!window_.create(look)) {
        return false;
    }
    host_.setOwner(window_.handle());
    build();

    // Made after build and before the settings are read; timerFired and click reach the run
    // through run_ without a check, so no timer or command may come before this line.
    run_ = std::make_unique<engine::ConversionRun>(
        model_, files_, options_, codePage_,
        engine::RunFolders{paths_.programFolder, paths_.stagingFolder}, converter_);
    // The defaults, then setup.ini, then the default output folder for an empty path; and the
    // values of options.ini.
    const settings::StartupSettings startup =
        settings::loadStartupSettings(settingsFolders(), paths_.defaultOutputFolder);
    // The choices are shown first, then their folder is kept in startFolder_, which
    // saveSettingsAndExit compares with the folder chosen at exit.
    showChoices(startup.choices);
    startFolder_ = startup.choices.outputFolder;
    options_ = startup.options;
    // Shows the list's current row count and its placeholder.
    showRows();
    // Emptied rather than deleted: the folder stays ours for as long as the program runs.
    platform::emptyStagingFolder(paths_.stagingFolder);
    // Shown only once every control holds its saved value.
    window_.show();
    return true;
}

// A caption of the skin, as a label just before its control: the eye reads it over the control,
// and a screen reader names the control by it.
void MainFrame::makeCaption(const char* text, bool heading, int control) {
    (void)control;
    // Looks the caption up in the shared table by its text, so the text given here must match the
    // table's exactly; a text not found adds nothing, and one found twice adds two labels.
    for (const layout::SkinCaption& caption : layout::kSkinCaptions) {
        if (std::string_view(caption.text) != text) {
            continue;
        }
        const int size = heading ? layout::kHeadingPixels : layout::kCaptionPixels;
        // The table holds skin pixels, whose fraction is cut off before they turn into twips: a
        // left of 12.6 pixels becomes 12, so 180 twips.
        const int left = static_cast<int>(caption.left) * kTwipsPerSkinPixel;
        // The top is the baseline less the font's size, and the height is the size plus 3 pixels:
        // a setting caption on baseline 100 starts at 89 pixels, 1335 twips, and is 14 pixels, 210
        // twips, high.
        const int top = static_cast<int>(caption.baseline - size) * kTwipsPerSkinPixel;
        window_.addCaption(kCaptionId, text, heading,
                           heading ? layout::kHeadingColour : layout::kCaptionColour, left, top,
                           (size + 3) * kTwipsPerSkinPixel);
    }
}

void MainFrame::build() {
    // Created in the order Tab follows, as on Linux: the toolbar from left to right, the list,
    // the settings down the right-hand side, and the start button last.
    for (const window::Command command : window::kToolbarCommands) {
        window_.addImage(imageId(command), window::commandCaption(command),
                         twipsPlace(imagePlace(command)), hoverResource(command),
                         layout::kToolbarFocusMark);
    }

    makeCaption("Files to convert", true, kListId);
    // Two columns: FileName, at the layout's width, and Format, created at width 0.
    window_.addList(kListId, "Files to convert", twipsPlace(layout::kLV),
                    {{"FileName", layout::kFileNameColumnWidth, true}, {"Format", 0, false}});
    // showRows later sets the placeholder's text and whether it shows.
    window_.addPlaceholder(kPlaceholderId, twipsPlace(layout::kPicText));

    const auto box = [this](const layout::TwipsRect& place, int id, const char* name) {
        platform::win32::TwipsPlace twips = twipsPlace(place);
        // A drop-down's place takes in its open list, so 3000 twips, 200 pixels, are added below
        // the box's own height.
        twips.bottom += kDropDownTwips;
        window_.addDropDown(id, name, twips);
    };
    makeCaption("Split every", false, kSplitId);
    window_.addEdit(kSplitId, "Split every", twipsPlace(layout::kTxtSplit), false);
    box(layout::kCmbUnit, kUnitId, "Unit of the Split Time");
    makeCaption("Output Format", false, kFormatId);
    box(layout::kCmbOF, kFormatId, "Output Format");
    makeCaption("Bitrate (kbps)", false, kBitrateId);
    box(layout::kCmbBR, kBitrateId, "Bitrate (kbps)");
    makeCaption("Sample Rate (Hz)", false, kRateId);
    box(layout::kCmbR, kRateId, "Sample Rate (Hz)");
    makeCaption("Channels", false, kChannelId);
    box(layout::kCmbChannel, kChannelId, "Channels");
    makeCaption("Output Folder", false, kFolderId);
    window_.addEdit(kFolderId, "Output Folder", twipsPlace(layout::kTxtPath), true);
    window_.addButton(kBrowseId, "Browse", twipsPlace(layout::kCmdBrowse));
    makeCaption("Progress", false, kBarId);
    window_.addBar(kBarId, "Progress", "0%", twipsPlace(layout::kImgPB));
    window_.addImage(kConvertId, "Convert", twipsPlace(layout::kImgConvert.place),
                     SONVARK_PICTURE_HOVER_CONVERT, layout::kConvertFocusMark);

    // Filled once every box exists; an item's index in these lists is what showChoices selects and
    // choices reads back.
    window_.addItems(kBitrateId, {settings::kBitrates.begin(), settings::kBitrates.end()});
    window_.addItems(kRateId, {settings::kSampleRates.begin(), settings::kSampleRates.end()});
    window_.addItems(kChannelId, {settings::kChannels.begin(), settings::kChannels.end()});
    window_.addItems(kFormatId, {settings::kFormats.begin(), settings::kFormats.end()});
    window_.addItems(kUnitId, {settings::kUnits.begin(), settings::kUnits.end()});

    std::vector<std::pair<std::string, int>> keys;
    // Key entry i gets the id 300 + i, which clicked maps back to kCommandKeys[i].command.
    for (size_t i = 0; i < window::kCommandKeys.size(); ++i) {
        keys.emplace_back(window::kCommandKeys[i].keys, kFirstKeyId + static_cast<int>(i));
    }
    window_.setKeys(keys);
    // Shows the model's first states, which also fills controls_ before any drop or Delete key is
    // handled.
    showControls(model_.controls());
}

void MainFrame::showChoices(const settings::ConversionChoices& shown) {
    window_.select(kBitrateId, shown.bitrateIndex);
    window_.select(kRateId, shown.rateIndex);
    window_.select(kChannelId, shown.channelIndex);
    window_.select(kFormatId, shown.formatIndex);
    window_.select(kUnitId, shown.unitIndex);
    // The folder is kept in outputFolder_; the edit only shows it, and choices reads the member,
    // not the edit.
    outputFolder_ = shown.outputFolder;
    window_.setPathText(kFolderId, shown.outputFolder);
    window_.setText(kSplitId, shown.splitText);
    // Run after the selections, since both read the boxes just selected.
    enableForFormat();
    enableForUnit();
}

// The bitrate, sample rate and channel boxes that the chosen format's command line reads are
// enabled; the others keep their selections, disabled.
void MainFrame::enableForFormat() {
    const engine::FormatBoxes used =
        engine::boxesUsedBy(settings::formatAt(window_.selection(kFormatId)));
    window_.enable(kBitrateId, used.bitrate);
    window_.enable(kRateId, used.sampleRate);
    window_.enable(kChannelId, used.channels);
}

// The length box is disabled while the whole file is chosen, which reads no length; it keeps its
// text for when a unit that reads it is chosen again.
void MainFrame::enableForUnit() {
    window_.enable(kSplitId, window_.selection(kUnitId) != settings::kWholeFileUnit);
}

settings::SettingsFolders MainFrame::settingsFolders() const {
    return {paths_.configFolder, paths_.programFolder};
}

// ---- What the window tells ----

void MainFrame::clicked(int id) {
    // Toolbar image ids run from 200 to 209; the command is the id less 200.
    if (id >= kFirstImageId && id < kFirstImageId + 10) {
        click(static_cast<window::Command>(id - kFirstImageId));
    } else if (id == kConvertId) {
        click(window::Command::Convert);
    } else if (id >= kFirstKeyId &&
               id < kFirstKeyId + static_cast<int>(window::kCommandKeys.size())) {
        click(window::kCommandKeys[static_cast<size_t>(id - kFirstKeyId)].command);
    } else if (id == kBrowseId) {
        // Whatever the folder dialog returns replaces both outputFolder_ and the edit's text.
        const std::string folder =
            chrome::selectOutputFolder(host_, codePage_, paths_.defaultOutputFolder);
        outputFolder_ = folder;
        window_.setPathText(kFolderId, folder);
    } else if (id == kRemoveSelectedId) {
        // A row below 0 means no selection and is passed on as no value.
        const int selected = window_.selectedRow();
        filelist::removeSelectedEntry(files_,
                                      selected < 0 ? std::nullopt : std::optional<int>(selected));
    } else if (id == kRemoveAllId) {
        filelist::removeAllEntries(files_);
    } else if (id == kShowPlanId) {
        // menuRow_ is the row that menuAskedOnList kept when it opened the menu.
        showPlan(menuRow_);
    }
}

void MainFrame::selectionChanged(int id) {
    // Only the format and unit boxes change which other boxes are enabled.
    if (id == kFormatId) {
        enableForFormat();
    } else if (id == kUnitId) {
        enableForUnit();
    }
}

void MainFrame::timerFired(int id) {
    switch (id) {
    case kStartTimer:
        // Stopped first, so that the start timer fires only once; the model is told, and the run's
        // first step decides whether the run timer starts.
        window_.stopTimer(kStartTimer);
        model_.startTimerFired();
        followRun(run_->begin());
        break;
    case kMovingBarTimer:
        model_.moveBar();
        break;
    case kRunTimer:
        // Each run tick is one shot: followRun starts the timer again only while the step says the
        // run goes on.
        window_.stopTimer(kRunTimer);
        followRun(run_->tick());
        break;
    case kFolderAddTimer:
        // Not stopped here; addFolderStep stops this timer itself once the adding is done.
        addFolderStep();
        break;
    default:
        break;
    }
}

void MainFrame::filesDropped(const std::vector<std::string>& paths) {
    // Drops are refused while the toolbar is disabled, just as the Add images are.
    if (!controls_.toolbarEnabled || paths.empty()) {
        return;
    }
    // Folders are taken apart from the files: the files are added at once, and the folders through
    // the adding in slices.
    filelist::DroppedNames parted = filelist::partDroppedFolders(paths);
    tellNotAdded(filelist::dropOnListView(files_, parted.others));
    addFolders(std::move(parted.folders));
}

// The core keeps "/" in paths; the FileName column shows the system's separators. A "/" left in
// the cell is always a separator: those of the name part are blanks already.
std::string MainFrame::cellText(int row, int column) {
    // A row at or past the list's count reads as empty text.
    if (row >= files_.count()) {
        return {};
    }
    const window::RowMarks::RowTexts texts = marks_.rowTexts(files_.at(row));
    // Column 0 gives the FileName; any other column gives the Format.
    return column == 0 ? texts.fileName : texts.format;
}

// Remove Selected is away whenever the Remove image is.
void MainFrame::deleteKeyOnList() {
    if (controls_.toolbarEnabled) {
        clicked(kRemoveSelectedId);
    }
}

// A right-click on a row, or the menu key on the selected one, offers that file's plan.
void MainFrame::menuAskedOnList(int row) {
    if (row < 0 || row >= files_.count()) {
        return;
    }
    // Kept for clicked, which gets only the menu item's id.
    menuRow_ = row;
    window_.popUpListMenu({{kShowPlanId, "Show the planned pieces"}});
}

// The working files in the staging folder are deleted as the window closes, and a failure is
// passed over.
void MainFrame::closing() {
    (void)settings::deleteWorkingFiles(paths_.stagingFolder);
}

// ---- The list's rows ----

void MainFrame::showRows() {
    window_.setRowCount(files_.count());
    window_.setText(kPlaceholderId, files_.placeholderCaption());
    window_.setVisible(kPlaceholderId, files_.placeholderVisible());
}

void MainFrame::entriesAboutToBeInserted(int, int) {}
void MainFrame::entriesInserted() {
    showRows();
}
void MainFrame::entriesAboutToBeRemoved(int, int) {}
void MainFrame::entriesRemoved() {
    // The marks of files no longer listed are dropped before the rows are shown again.
    marks_.forgetUnlisted(files_.entries());
    showRows();
}
void MainFrame::placeholderChanged() {
    showRows();
}

// ---- Commands ----

void MainFrame::click(window::Command command) {
    // The model decides from the command and whether a run is going on; carryOut then calls back
    // into this frame, the model, the run and the list.
    window::carryOut(model_.click(command, run_->running()), *this, model_, *run_, files_);
}

void MainFrame::addFiles() {
    // Made early so that the dialog can stage at once.
    (void)platform::prepareStagingFolder(paths_.stagingFolder);
    // Any files the dialog's choice could not add are named in one message.
    tellNotAdded(filelist::addFileByDialog(files_, dialogs_, staging_));
}

void MainFrame::addFolder() {
    // While a folder is being added, Add Folder does nothing, whereas a dropped folder is queued.
    if (!folderAdding_) {
        if (auto folder = chrome::browseForFolder(host_, codePage_)) {
            addFolders({*folder});
        }
    }
}

void MainFrame::popUpRemoveMenu() {
    window_.popUpMenu(imageId(window::Command::Remove),
                      {{kRemoveSelectedId, "Remove Selected"}, {kRemoveAllId, "Remove All"}});
}

void MainFrame::showOptions() {
    SettingDialog(host_, options_, settingsFolders()).show(window_.handle());
}

// The plan runs with a converter path of its own where one can be made, so that a conversion
// going on and the plan never end each other's converters.
void MainFrame::showPlan(int row) {
    if (row < 0 || row >= files_.count()) {
        return;
    }
    engine::PlanPlace place =
        engine::preparePlanPlace(paths_.programFolder, paths_.stagingFolder, converter_);
    PlanDialog(files_.at(row), choices(), options_, codePage_, std::move(place))
        .show(window_.handle());
}

window::OlderSetAnswer MainFrame::askAboutOlderSets(const std::string& question) {
    // The index of the button pressed picks the choice, and any index of 3 or more is taken as
    // Cancel; the check box's state travels with it.
    const platform::win32::QuestionAnswer answer = platform::win32::askWithButtons(
        window_.handle(), question, "Sonvark",
        {window::kReplaceCaption, window::kKeepBothCaption, window::kCancelCaption},
        window::kRememberCaption);
    const window::OlderSetChoice choices[] = {window::OlderSetChoice::Replace,
                                              window::OlderSetChoice::KeepBoth,
                                              window::OlderSetChoice::Cancel};
    return {answer.button < std::size(choices) ? choices[answer.button]
                                               : window::OlderSetChoice::Cancel,
            answer.checked};
}

// The answer is kept like any option: in memory at once, and in options.ini when its folder
// can be written.
void MainFrame::rememberExistingSet(std::int16_t existingSet) {
    options_.existingSet = existingSet;
    (void)settings::storeOptions(settingsFolders(), options_);
}

// A folder's tree joins the list in slices, one per timer tick, so that the window answers.
void MainFrame::addFolders(std::vector<std::string> folders) {
    if (folders.empty()) {
        return;
    }
    // A folder asked for while another is being added waits in the queue until the current adding
    // ends.
    if (folderAdding_) {
        waitingFolders_.insert(waitingFolders_.end(), folders.begin(), folders.end());
        return;
    }
    folderAdding_ = std::make_unique<filelist::FolderAdding>(files_, std::move(folders));
    // A 1 ms period, so that the slices follow one another as fast as the window's messages allow.
    window_.startTimer(kFolderAddTimer, 1);
}

void MainFrame::addFolderStep() {
    // step answers true while there is more to add; only a false ends the adding.
    if (!folderAdding_ || folderAdding_->step()) {
        return;
    }
    window_.stopTimer(kFolderAddTimer);
    const filelist::SearchReport report = folderAdding_->takeReport();
    // Reset before the queued folders are passed on, so that addFolders starts a new adding rather
    // than queuing them again; exchange leaves waitingFolders_ empty.
    folderAdding_.reset();
    addFolders(std::exchange(waitingFolders_, {}));
    // The report of the adding just ended is shown after the next one has begun.
    if (!report.empty()) {
        host_.showMessage(filelist::searchReportMessage(report), "Add Folder",
                          MessageIcon::Exclamation);
    }
}

void MainFrame::tellNotAdded(const std::vector<filelist::NotAdded>& refused) {
    if (!refused.empty()) {
        host_.showMessage(filelist::notAddedFilesMessage(refused), "Add Files",
                          MessageIcon::Exclamation);
    }
}

void MainFrame::followRun(engine::RunStep step) {
    if (step.running) {
        // Never less than 1 ms, so that a step asking for 0 or a negative delay still waits for
        // the next timer message.
        window_.startTimer(kRunTimer, std::max(1, step.nextTickMilliseconds));
    }
}

void MainFrame::saveSettingsAndExit() {
    settings::ConversionChoices chosen = choices();
    auto stored = settings::storedFolder(chosen.outputFolder, startFolder_);
    // When the chosen folder cannot be stored and the earlier one is kept, the user is told both
    // folders.
    if (stored.outcome == settings::FolderStored::PreviousKept) {
        host_.showMessage(window::unstorableFolderMessage(chosen.outputFolder, stored.folder),
                          "Sonvark", MessageIcon::Exclamation);
    }
    chosen.outputFolder = std::move(stored.folder);
    // A folder that cannot be written keeps its earlier files; the program ends all the same.
    (void)settings::saveWindowSettings(settingsFolders(), chosen);
    window_.close();
}

// ---- The window as the model's surface ----

settings::ConversionChoices MainFrame::choices() {
    settings::ConversionChoices read;
    read.bitrateIndex = window_.selection(kBitrateId);
    read.rateIndex = window_.selection(kRateId);
    read.channelIndex = window_.selection(kChannelId);
    read.formatIndex = window_.selection(kFormatId);
    read.unitIndex = window_.selection(kUnitId);
    // The folder comes from outputFolder_, set by showChoices and Browse, not from the edit's
    // text.
    read.outputFolder = outputFolder_;
    read.splitText = window_.text(kSplitId);
    return read;
}

void MainFrame::showControls(const window::ControlStates& states) {
    // Kept so that drops and the Delete key follow the toolbar's state.
    controls_ = states;
    for (const window::Command command : window::kToolbarCommands) {
        window_.enable(imageId(command), states.toolbarEnabled);
    }
    // During a run the start image is the Stop button, with the Stop pictures.
    if (states.convertFace == window::ConvertFace::Stop) {
        window_.setImageFace(kConvertId, SONVARK_PICTURE_STOP, SONVARK_PICTURE_HOVER_STOP);
    } else {
        window_.setImageFace(kConvertId, 0, SONVARK_PICTURE_HOVER_CONVERT);
    }
    window_.setText(kConvertId, states.convertCaption);
    // The caption serves as both the text and the accessible name, so a screen reader reads what
    // the button does at that moment.
    window_.setAccessibleName(kConvertId, states.convertCaption);
    window_.repaint(kConvertId);
}

void MainFrame::showBarWidth(int width) {
    // The bar is filled to width out of engine::kFullBarWidth.
    window_.setBarShare(width, engine::kFullBarWidth);
}

void MainFrame::showReading(const window::BarReading& reading) {
    // The bar's text is its reading, which a screen reader reads out after its label.
    window_.setText(kBarId, reading.caption);
    window_.repaint(kBarId);
}

bool MainFrame::captionFits(const std::string& text) const {
    // Whether the text fits in the layout's place of the progress caption.
    return window_.textFits(text, twipsPlace(layout::kLblPB));
}

void MainFrame::showRunSummary(const std::string& summary) {
    // An empty summary leaves the bar's accessible name as it was.
    if (!summary.empty()) {
        window_.setAccessibleName(kBarId, "Progress: " + summary);
    }
}

void MainFrame::startStartTimer() {
    window_.startTimer(kStartTimer, kStartTimerMilliseconds);
}

void MainFrame::stopStartTimer() {
    window_.stopTimer(kStartTimer);
}

void MainFrame::runMovingBar(engine::BarAnimation state) {
    if (state == engine::BarAnimation::On) {
        window_.startTimer(kMovingBarTimer, kMovingBarMilliseconds);
    } else {
        window_.stopTimer(kMovingBarTimer);
    }
}

} // namespace sonvark::app::win32
