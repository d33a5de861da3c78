#pragma once

#include "app/gui/MainWindowContext.h"
#include "app/gui/MainWindowLayout.h"
#include "app/gui/SettingsBoxes.h"
#include "chrome/FileDialogs.h"
#include "chrome/gui/LayoutScaler.h"
#include "engine/run/ConversionRun.h"
#include "filelist/AddFolder.h"
#include "filelist/FileList.h"
#include "filelist/NotAdded.h"
#include "filelist/PathStaging.h"
#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"
#include "window/CommandActions.h"
#include "window/MainWindowModel.h"
#include "window/WindowSurface.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sonvark::chrome {
class ButtonSkin;
class ImageButton;
} // namespace sonvark::chrome

namespace sonvark::filelist {
class FileListTableModel;
}

namespace sonvark::app {

class CommandDispatcher;
class DropOverlay;
class ListViewDropTarget;
class MenuWindow;
class PlanDialog;
class ProgressBarWidget;

// Whether the window ended while a conversion run was still going on. Either way the program
// ends through its event loop; a converter still running is left to finish on its own.
enum class EndedDuring { Idle, Run };

// The main window (object name "frmMain"): the program's one skinned window. It builds and places
// its controls, runs the start-up sequence, connects the controls to the commands of the core, and
// shows what the window model decides: the commands' state, the conversion run's progress, the
// rows' marks. The window ends the program: closing it (by the exit command or the close box)
// cleans up the working files and announces the end.
class MainWindow : public QWidget, private window::WindowSurface, private window::CommandActions {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowContext context, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The exit command: writes setup.ini from the settings boxes, then closes the window.
    void saveSettingsAndExit() override;

    // A toolbar command, as a click on its image runs it.
    void runToolbarCommand(layout::ToolbarCommand command);

    // The window model, which is the conversion run's view of the window.
    window::MainWindowModel& windowModel() { return *windowModel_; }

    // The length of the progress bar in layout units, 0 to engine::kFullBarWidth.
    int barWidth() const { return windowModel_->barWidth(); }

    filelist::FileList& fileList() { return files_; }
    const filelist::FileListTableModel& fileListModel() const { return *model_; }
    const settings::OptionValues& optionValues() const { return options_; }
    const engine::ConversionRun& conversionRun() const { return *run_; }
    chrome::ImageButton& toolbarImage(layout::ToolbarCommand command) const;
    chrome::ImageButton& convertImage() const { return *convertButton_; }
    chrome::ScaleFactors scaleFactors() const { return scaler_.factors(); }

signals:
    // The window has closed and cleaned up: the program is to end now.
    void ended(sonvark::app::EndedDuring during);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window as the model's surface.
    settings::ConversionChoices choices() override;
    void showControls(const window::ControlStates& states) override;
    void showBarWidth(int width) override;
    void showReading(const window::BarReading& reading) override;
    bool captionFits(const std::string& text) const override;
    void showRunSummary(const std::string& summary) override;
    void startStartTimer() override;
    void stopStartTimer() override;
    void runMovingBar(engine::BarAnimation state) override;
    window::RowMarks& rowMarks() override;

    // The window's actions for its commands.
    void addFiles() override;
    void buildControls();
    void buildToolbar();
    void buildCaptions();
    void orderTabs();
    void connectControls();
    void bindKeys();
    void runStartUpSequence();
    settings::SettingsFolders settingsFolders() const;
    void placeAtDesign(QWidget& control, const layout::TwipsRect& twips) const;
    int designPixels(int twips, Qt::Orientation orientation) const;
    void applyColourKeyAndCentre();
    void showPlaceholder();
    void fitPlaceholder();
    void showDropCover();
    void dropOnCover(const std::vector<std::string>& files);
    void dropOnList(const std::vector<std::string>& files);
    // One message naming every dropped or picked path that was not added, and why.
    void tellNotAdded(const std::vector<filelist::NotAdded>& refused);
    void convertImageClicked();
    void browseForOutputFolder();
    void popUpRemoveMenu() override;
    // The file list's context menu at a point of its rows, and the plan of one row's file.
    void popUpPlanMenu(const QPoint& at);
    void showPlan(int row);
    void showOptions() override;
    window::OlderSetAnswer askAboutOlderSets(const std::string& question) override;
    void rememberExistingSet(std::int16_t existingSet) override;
    void startRunOnTimer();
    void followRun(engine::RunStep step);
    void addFolder() override;
    void addFolderStep();
    void searchFolders(std::vector<std::string> folders);

    MainWindowContext context_;
    double layoutDpiX_ = 96.0;
    double layoutDpiY_ = 96.0;
    chrome::LayoutScaler scaler_{chrome::ScaleFactors{}};
    QImage background_;

    filelist::FileList files_;
    settings::OptionValues options_;
    // The output folder shown at start-up; Exit stores it when the chosen one cannot be stored.
    std::string startFolder_;
    filelist::PathStaging staging_;
    std::unique_ptr<chrome::FileDialogs> dialogs_;
    std::unique_ptr<window::MainWindowModel> windowModel_;
    std::unique_ptr<engine::ConversionRun> run_;
    // The folder being added, in slices between which the window answers.
    std::unique_ptr<filelist::FolderAdding> folderAdding_;
    // Folders dropped while another folder was being added; they are searched next.
    std::vector<std::string> waitingFolders_;
    int barFullPixels_ = 0;
    bool closed_ = false;

    SettingsBoxes boxes_;
    ListViewDropTarget* fileListView_ = nullptr;
    filelist::FileListTableModel* model_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QLabel* placeholderText_ = nullptr;
    DropOverlay* dropCover_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    ProgressBarWidget* progressBar_ = nullptr;
    QLabel* progressCaption_ = nullptr;
    QLineEdit* commandWord_ = nullptr;
    // By image number; there is no image 5.
    std::array<chrome::ImageButton*, layout::kToolbarImageSlots> toolbarButtons_{};
    chrome::ImageButton* convertButton_ = nullptr;
    chrome::ButtonSkin* skin_ = nullptr;
    // The start image's hover picture, and the Stop button's two pictures it shows during a run.
    QPixmap convertHover_;
    QPixmap stopPicture_;
    QPixmap stopHover_;
    CommandDispatcher* dispatcher_ = nullptr;
    std::unique_ptr<MenuWindow> removeMenu_;
    QPointer<PlanDialog> planDialog_;

    QTimer startTimer_;     // starts the run outside the click that asked for it
    QTimer movingBarTimer_; // moves the bar while a file is prepared
    QTimer placementTimer_; // applies the colour key and centres the window once after start-up
    QTimer runTimer_;       // the conversion run's next step
    QTimer folderAddTimer_; // the next slice of an Add Folder
};

} // namespace sonvark::app
