#pragma once

#include "base/Host.h"
#include "base/ProgramPaths.h"
#include "display/TimeLeftEstimate.h"
#include "engine/run/RunView.h"
#include "engine/run/StartCommand.h"
#include "settings/OptionValues.h"
#include "window/CommandState.h"
#include "window/WindowSurface.h"

#include <functional>
#include <string>

namespace sonvark::window {

// What the main window decides, whatever toolkit draws it: which commands are enabled when and
// what a click or key on them does, what the progress bar and its caption show, the marks of the
// list's rows, and every message of a run's end. It is the conversion run's view and shows
// through a WindowSurface; it tells the user through the host. The Qt window and the Win32
// window are thin surfaces over it.
class MainWindowModel : public engine::RunView {
public:
    // Seconds on a steady clock from any fixed start.
    using Clock = std::function<double()>;
    static double steadySeconds();

    MainWindowModel(WindowSurface& surface, Host& host, const ProgramPaths& paths,
                    const settings::OptionValues& options, Clock clock = steadySeconds);

    // ---- Commands ----

    ControlStates controls() const { return commands_.controls(); }
    const settings::OptionValues& options() const { return options_; }
    const CommandState& commands() const { return commands_; }

    // A click on the command, or its key: returns what the window is to do. An armed start
    // that is called off and the manual are carried out here; the window carries out the rest
    // (its dialogs and menus), and gives the start command's answer to startAnswered().
    Effect click(Command command, bool runRunning);

    // The start command's answer: an empty list or an unusable piece length is told here.
    void startAnswered(engine::StartResult result);

    // The start timer has fired: the window begins the run now.
    void startTimerFired() { commands_.disarm(); }

    // One step of the moving bar.
    void moveBar();
    // The bar's length in layout units, 0 to engine::kFullBarWidth.
    int barWidth() const { return barWidth_; }

    // Opens the manual, or says where it is when nothing can show it.
    void openManual();

    // ---- The conversion run's view ----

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
    void setBarWidth(int width);

    WindowSurface& surface_;
    Host& host_;
    const ProgramPaths& paths_;
    const settings::OptionValues& options_;
    Clock clock_;

    CommandState commands_;
    int barWidth_ = 0;
    int percent_ = 0;
    // The wall clock's reading when the run was armed, and the time left it measures from the
    // bar's progress; both are measured afresh for every run.
    double runStart_ = 0.0;
    display::TimeLeftEstimate timeLeft_;
    // Where the pieces of the run that is ending went, when its output folder could not be
    // opened; the run's closing message names it.
    std::string unopenedFolderNote_;
};

// The title of the messages that tell how a run went.
inline constexpr const char* kRunMessageTitle = "Sonvark";

// Why the output folder chosen cannot be stored at exit, and which folder is kept instead (empty:
// the default one).
std::string unstorableFolderMessage(const std::string& chosen, const std::string& kept);

} // namespace sonvark::window
