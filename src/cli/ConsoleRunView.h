#pragma once

#include "cli/ProgressLine.h"
#include "cli/QueuedInputs.h"
#include "engine/RunReport.h"
#include "engine/RunView.h"
#include "filelist/FileList.h"

#include <chrono>
#include <iosfwd>
#include <optional>

namespace sonvark::cli {

enum class ProgressStyle {
    RedrawnLine,    // a terminal: one line per file, redrawn in place while it converts
    OneLinePerFile, // a pipe or a file: one finished line per file, nothing redrawn
};

// The run's view on a console. The choices are fixed by the command line. A file begins when
// the run starts preparing it and ends when the run takes it off the list; what became of it
// is read from the run's report at that moment.
class ConsoleRunView : public engine::RunView, public filelist::FileListObserver {
public:
    ConsoleRunView(settings::ConversionChoices choices, const filelist::FileList& files,
                   const QueuedInputs& inputs, ProgressStyle style, std::ostream& out, int columns);

    // The report of the run this view shows; it is read as each file ends.
    void follow(const engine::RunReport& report);

    settings::ConversionChoices currentChoices() override;
    void setProgressCaption(const std::string& text) override;
    void setBarWidth(int twips) override;
    int barWidth() const override;
    void setMovingBar(engine::BarAnimation state) override;
    void setCommands(engine::Commands state) override;
    void armStart() override;

    void entriesAboutToBeInserted(int first, int last) override;
    void entriesInserted() override;
    void entriesAboutToBeRemoved(int first, int last) override;
    void entriesRemoved() override;
    void placeholderChanged() override;

private:
    struct CurrentFile {
        std::string givenName;
        std::chrono::steady_clock::time_point started;
        size_t convertedBefore = 0;
        size_t failedBefore = 0;
        size_t piecesBefore = 0;
    };

    void beginFile();
    void endFile(const std::string& outcome);
    void redraw();
    int elapsedSeconds() const;

    settings::ConversionChoices choices_;
    const filelist::FileList& files_;
    const QueuedInputs& inputs_;
    ProgressStyle style_;
    std::ostream& out_;
    int columns_;
    const engine::RunReport* report_ = nullptr;
    std::optional<CurrentFile> current_;
    std::string caption_;
    int barWidth_ = 0;
};

} // namespace sonvark::cli
