#pragma once

#include "engine/job/PlannedPieces.h"
#include "engine/run/RunReport.h"
#include "filelist/FileList.h"
#include "settings/ConversionChoices.h"

#include <string>
#include <vector>

namespace sonvark::engine {

enum class BarAnimation { Off, On };
enum class Commands { Disabled, Enabled };

// What became of one file of the run.
struct FileOutcome {
    // Skipped: passed over as asked, since its pieces were there already; no failure.
    enum class Kind { Converted, Failed, Skipped };
    Kind kind = Kind::Converted;
    std::string input;               // the queue path
    std::string reason;              // why it failed; empty when it was converted
    std::vector<std::string> pieces; // the pieces counted for it, in order
    // What the run did otherwise than asked, though the file was converted: its audio could not
    // be kept as it is, or its pauses could not be searched. Empty when nothing.
    std::string note = {};
    // Whether the file was kept whole: one output named after the input, without a number.
    bool keptWhole = false;
};

// What the conversion run needs of its front end: the settings boxes, the progress display, the
// controls that keep a second start away, the one-shot timer that starts the run outside the
// click that asked for it, and the run's events. The Qt window implements it, the command line
// once more, and tests use a recording stub.
class RunView {
public:
    virtual ~RunView() = default;

    // The settings boxes as they are now. The run asks before every file, so a setting changed
    // during a run applies from the next file on.
    virtual settings::ConversionChoices currentChoices() = 0;

    // The progress caption under the bar while no percentage is shown: "Preparing Files...".
    virtual void setProgressCaption(const std::string& text) = 0;

    // The moving bar shown while a file is prepared, driven by the moving-bar timer. While it is
    // on, the window moves the bar every 50 ms by MovingBar::next (engine/MovingBar.h).
    virtual void setMovingBar(BarAnimation state) = 0;

    // The toolbar images and the start image.
    virtual void setCommands(Commands state) = 0;

    // Arms the one-shot start timer: about 100 ms later the front end calls
    // ConversionRun::begin() and then keeps ticking the run.
    virtual void armStart() = 0;

    // The run begins to prepare the head of the list; "Preparing Files..." is the caption now.
    virtual void fileStarted(const filelist::FileEntry& entry) = 0;

    // The share of the current step that is done (0 to 1) and the text under the bar; while
    // several files are converted at once, the share of the whole run, which only grows. At the
    // end of a run the bar is emptied this way, with "Done." or "Stopped." as the text.
    virtual void progress(double fraction, const std::string& caption) = 0;

    // How far one file of a run that converts several files at once has come (0 to 1), so
    // that its row can be marked; the bar shows the whole run then. A run that converts one
    // file after another does not call it.
    virtual void fileProgress(const std::string& input, double fraction) {
        (void)input;
        (void)fraction;
    }

    // A file is over: converted, or failed with its reason. A file refused before it was
    // prepared (an output folder that went away, a named pipe) ends without having started. A
    // converted file has left the list; a failed one stays on it, and the next run tries it
    // again (this run does not).
    virtual void fileFinished(const FileOutcome& outcome) = 0;

    // A run that only plans (ConversionRun::planOnly) hands over each file's plan in place of
    // its conversion; the file then leaves the list without a fileFinished. A file that cannot
    // be planned fails as in a conversion.
    virtual void filePlanned(const PlannedFile& plan) { (void)plan; }

    // The first AMR file of the run found neither the converter nor this build able to encode
    // AMR (kNoAmrEncoderMessage says so); the run goes on, and its AMR files fail.
    virtual void amrEncoderMissing() = 0;

    // The run is over and nothing of it runs any more; the controls are still away and the
    // moving bar may still run. The front end tells what kept the run from starting
    // (report.refusal) or from going on (report.startFailure), and at the end of a finished run
    // opens the output folder and plays the reminder sound, before the controls come back.
    virtual void runEnding(const RunReport& report) = 0;

    // The run has ended: the controls are back, the bar is empty and the closing caption shown.
    // A file that started and did not finish was stopped. The front end tells of the files that
    // failed now, after everything else of the run's end.
    virtual void runFinished(const RunReport& report) = 0;
};

} // namespace sonvark::engine
