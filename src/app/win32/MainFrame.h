#pragma once

#include "app/win32/SkinPicture.h"
#include "app/win32/Win32Host.h"
#include "base/ProgramPaths.h"
#include "chrome/FileDialogs.h"
#include "engine/run/ConversionRun.h"
#include "filelist/AddFolder.h"
#include "filelist/FileList.h"
#include "filelist/PathStaging.h"
#include "platform/CodePage.h"
#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"
#include "window/MainWindowModel.h"
#include "window/WindowSurface.h"

#include <windows.h>

#include <shellapi.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sonvark::app::win32 {

// The main window on Windows: the skinned window of the Qt front end drawn with the system's own
// controls, over the same window model. It builds and places the controls on the skin, turns
// clicks, keys and drops into the model's commands and carries out what the model answers, and
// shows what the model decides.
class MainFrame : public engine::RunView,
                  private window::WindowSurface,
                  private filelist::FileListObserver {
public:
    MainFrame(HINSTANCE instance, Win32Host& host, ProgramPaths paths,
              const platform::CodePage& codePage, engine::ConverterLocation converter);
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Makes and shows the window; false when the system refused it.
    bool open(int show);
    HWND handle() const { return window_; }
    // The keyboard accelerators of the commands, for the message loop.
    HACCEL accelerators() const { return accelerators_; }

    // ---- The conversion run's view: the model's ----
    settings::ConversionChoices currentChoices() override;
    void setProgressCaption(const std::string& text) override;
    void setMovingBar(engine::BarAnimation state) override;
    void setCommands(engine::Commands state) override;
    void armStart() override;
    void fileStarted(const filelist::FileEntry& entry) override;
    void progress(double fraction, const std::string& caption) override;
    void fileProgress(const std::string& input, double fraction) override;
    void fileFinished(const engine::FileOutcome& outcome) override;
    void amrEncoderMissing() override;
    void runEnding(const engine::RunReport& report) override;
    void runFinished(const engine::RunReport& report) override;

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

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK imageProcedure(HWND image, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR frame);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void build();
    void makeFonts();
    void applyDpi(UINT dpi, const RECT& suggested);
    HWND makeControl(const wchar_t* kind, const std::wstring& text, DWORD style, const RECT& twips,
                     int id, const char* accessibleName, DWORD exStyle = 0);
    void makeCaption(const char* text, bool heading, int control);
    RECT pixels(const RECT& twips) const;
    int scaled(int skinPixels) const;
    void fillBoxes();
    void showChoices(const settings::ConversionChoices& shown);
    void enableForFormat();
    void showRows();
    void paintBackground(HDC target);
    void drawImage(const DRAWITEMSTRUCT& item);
    void drawBar(const DRAWITEMSTRUCT& item);
    void drawCaption(const DRAWITEMSTRUCT& item);
    void listNotification(NMHDR& header, LRESULT& result);

    void click(window::Command command);
    void carryOut(window::Effect effect);
    void popUpRemoveMenu();
    void addFolder(std::vector<std::string> folders);
    void addFolderStep();
    void dropFiles(HDROP drop);
    void tellNotAdded(const std::vector<filelist::NotAdded>& refused);
    void followRun(engine::RunStep step);
    void saveSettingsAndExit();
    settings::SettingsFolders settingsFolders() const;

    HINSTANCE instance_;
    Win32Host& host_;
    ProgramPaths paths_;
    const platform::CodePage& codePage_;
    engine::ConverterLocation converter_;
    PictureDecoder decoder_;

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

    HWND window_ = nullptr;
    HACCEL accelerators_ = nullptr;
    UINT dpi_ = 96;
    HFONT font_ = nullptr;
    HFONT headingFont_ = nullptr;
    HFONT captionFont_ = nullptr;
    HFONT barFont_ = nullptr;
    HBRUSH listBrush_ = nullptr;
    HWND list_ = nullptr;
    HWND placeholder_ = nullptr;
    HWND formatBox_ = nullptr;
    HWND bitrateBox_ = nullptr;
    HWND rateBox_ = nullptr;
    HWND channelBox_ = nullptr;
    HWND unitBox_ = nullptr;
    HWND splitBox_ = nullptr;
    HWND folderBox_ = nullptr;
    HWND browse_ = nullptr;
    HWND bar_ = nullptr;
    HWND convert_ = nullptr;
    std::map<window::Command, HWND> images_;
    // Every control with its place in twips, for a change of density.
    std::vector<std::pair<HWND, RECT>> placed_;
    // The image under the mouse, which shows its lit picture.
    HWND hot_ = nullptr;
    window::ControlStates controls_;
    int barWidth_ = 0;
    window::BarReading reading_;

    SkinPicture background_;
    std::map<window::Command, SkinPicture> hoverPictures_;
    SkinPicture stopPicture_;
    SkinPicture stopHover_;
};

} // namespace sonvark::app::win32
