#pragma once

#include "base/UserMessages.h"
#include "cli/ProgressLine.h"
#include "cli/QueuedInputs.h"
#include "display/TimeLeftEstimate.h"
#include "engine/run/RunReport.h"
#include "engine/run/RunView.h"
#include "filelist/FileList.h"

#include <chrono>
#include <iosfwd>
#include <optional>
#include <vector>

namespace sonvark::cli {

enum class ProgressStyle {
    RedrawnLine,    // a terminal: one line per file, redrawn in place while it converts
    OneLinePerFile, // a pipe or a file: one finished line per file, nothing redrawn
};

// The run's view on a console. The choices are fixed by the command line. A line per file
// follows the run's events: it begins when the run starts preparing the file and is finished
// with what became of it. While several files are converted at once, one progress line shows
// the whole run and names the files in progress; each file's finished line is printed above it.
// What the run tells the user besides (a refusal, a converter that cannot start, a missing AMR
// encoder) goes to the messages; the failed files are named once, in the summary.
class ConsoleRunView : public engine::RunView {
public:
    ConsoleRunView(settings::ConversionChoices choices, const QueuedInputs& inputs,
                   ProgressStyle style, std::ostream& out, int columns, UserMessages& messages);

    settings::ConversionChoices currentChoices() override;
    void setProgressCaption(const std::string& text) override;
    void setMovingBar(engine::BarAnimation state) override;
    void setCommands(engine::Commands state) override;
    void armStart() override;
    void fileStarted(const filelist::FileEntry& entry) override;
    void progress(double fraction, const std::string& caption) override;
    void fileFinished(const engine::FileOutcome& outcome) override;
    void filePlanned(const engine::PlannedFile& plan) override;
    void amrEncoderMissing() override;
    void runEnding(const engine::RunReport& report) override;
    void runFinished(const engine::RunReport& report) override;

    // The bar's length in layout units, as the progress line draws it.
    int barWidth() const { return barWidth_; }

private:
    struct CurrentFile {
        std::string input; // the queue path
        std::string givenName;
        std::chrono::steady_clock::time_point started;
    };

    void endFile(const std::string& input, const std::string& outcome);
    void redraw();
    int elapsedSeconds(std::chrono::steady_clock::time_point since) const;

    settings::ConversionChoices choices_;
    const QueuedInputs& inputs_;
    ProgressStyle style_;
    std::ostream& out_;
    int columns_;
    UserMessages& messages_;
    // The files in progress, in the order they began.
    std::vector<CurrentFile> current_;
    // When the files now in progress began to be worked on together: the start of the first.
    std::chrono::steady_clock::time_point together_;
    std::string caption_;
    int barWidth_ = 0;
    // The time the bar still needs, measured from the bar's progress since the run began.
    std::chrono::steady_clock::time_point runStarted_ = std::chrono::steady_clock::now();
    display::TimeLeftEstimate timeLeft_;
};

} // namespace sonvark::cli
