#pragma once

#include "app/win32/Win32Host.h"
#include "base/ProgramPaths.h"
#include "chrome/FileDialogs.h"
#include "engine/run/ConversionRun.h"
#include "filelist/AddFolder.h"
#include "filelist/FileList.h"
#include "filelist/PathStaging.h"
#include "platform/CodePage.h"
#include "platform/win32/gui/SkinWindow.h"
#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"
#include "window/CommandActions.h"
#include "window/MainWindowModel.h"
#include "window/WindowSurface.h"

#include <memory>
#include <string>
#include <vector>

namespace sonvark::app::win32 {

// The main window on Windows: the skinned window of the Qt front end drawn with the system's own
// controls, over the same window model, which is the conversion run's view. It lays the controls
// on the skin, turns clicks, keys and drops into the model's commands and carries out what the
// model answers, and shows what the model decides.
class MainFrame : private window::WindowSurface,
                  private filelist::FileListObserver,
                  private platform::win32::SkinWindowEvents,
                  private window::CommandActions {
public:
    MainFrame(Win32Host& host, ProgramPaths paths, const platform::CodePage& codePage,
              engine::ConverterLocation converter);
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Makes and shows the window; false when the system refused it.
    bool open();
    // Runs the window until it is closed; the program's exit status.
    int run() { return window_.runMessageLoop(); }

private:
    // ---- The window as the model's surface ----
    settings::ConversionChoices choices() override;
    void showControls(const window::ControlStates& states) override;
    void showBarWidth(int width) override;
    void showReading(const window::BarReading& reading) override;
    bool captionFits(const std::string& text) const override;
    void showRunSummary(const std::string& summary) override;
    void startStartTimer() override;
    void stopStartTimer() override;
    void runMovingBar(engine::BarAnimation state) override;
    window::RowMarks& rowMarks() override { return marks_; }

    // ---- The file list's rows ----
    void entriesAboutToBeInserted(int first, int last) override;
    void entriesInserted() override;
    void entriesAboutToBeRemoved(int first, int last) override;
    void entriesRemoved() override;
    void placeholderChanged() override;

    // ---- What the window tells ----
    void clicked(int id) override;
    void selectionChanged(int id) override;
    void timerFired(int id) override;
    void filesDropped(const std::vector<std::string>& paths) override;
    std::string cellText(int row, int column) override;
    void deleteKeyOnList() override;
    void menuAskedOnList(int row) override;
    void closing() override;

    void build();
    void makeCaption(const char* text, bool heading, int control);
    void showChoices(const settings::ConversionChoices& shown);
    void enableForFormat();
    void enableForUnit();
    void showRows();

    // ---- The window's actions for its commands ----
    void addFiles() override;
    void addFolder() override;
    void popUpRemoveMenu() override;
    void showOptions() override;
    // The plan of the list's row, in its dialog, with the settings boxes as they are now.
    void showPlan(int row);
    window::OlderSetAnswer askAboutOlderSets(const std::string& question) override;
    void rememberExistingSet(std::int16_t existingSet) override;
    void saveSettingsAndExit() override;

    void click(window::Command command);
    // A folder's tree joins the list in slices, one per timer tick, so that the window answers.
    void addFolders(std::vector<std::string> folders);
    void addFolderStep();
    void tellNotAdded(const std::vector<filelist::NotAdded>& refused);
    void followRun(engine::RunStep step);
    settings::SettingsFolders settingsFolders() const;

    Win32Host& host_;
    ProgramPaths paths_;
    const platform::CodePage& codePage_;
    engine::ConverterLocation converter_;
    platform::win32::SkinWindow window_;

    filelist::FileList files_;
    settings::OptionValues options_;
    std::string startFolder_;
    filelist::PathStaging staging_;
    chrome::FileDialogs dialogs_;
    window::RowMarks marks_;
    window::MainWindowModel model_;
    std::unique_ptr<engine::ConversionRun> run_;
    std::unique_ptr<filelist::FolderAdding> folderAdding_;
    std::vector<std::string> waitingFolders_;
    std::string outputFolder_;
    // The row whose menu was shown last.
    int menuRow_ = -1;
    window::ControlStates controls_;
};

} // namespace sonvark::app::win32
