#include "cli/ConsoleRunView.h"

#include "base/GetFile.h"

#include <ostream>

namespace sonvark::cli {

ConsoleRunView::ConsoleRunView(settings::ConversionChoices choices, const filelist::FileList& files,
                               const QueuedInputs& inputs, ProgressStyle style, std::ostream& out,
                               int columns)
    : choices_(std::move(choices)), files_(files), inputs_(inputs), style_(style), out_(out),
      columns_(columns) {}

void ConsoleRunView::follow(const engine::RunReport& report) {
    report_ = &report;
}

settings::ConversionChoices ConsoleRunView::currentChoices() {
    return choices_;
}

void ConsoleRunView::setProgressCaption(const std::string& text) {
    caption_ = text;
    redraw();
}

void ConsoleRunView::setBarWidth(int twips) {
    barWidth_ = twips;
}

int ConsoleRunView::barWidth() const {
    return barWidth_;
}

// The run switches the moving bar on when it begins to prepare the head of the list: that is
// where a file begins. The animation itself is left out; the caption says what happens.
void ConsoleRunView::setMovingBar(engine::BarAnimation state) {
    if (state == engine::BarAnimation::On && !files_.empty()) {
        beginFile();
    }
}

// The commands come back when the run is over. A file still open then was not finished: the
// converter could not be started, and the run has said why.
void ConsoleRunView::setCommands(engine::Commands state) {
    if (state == engine::Commands::Enabled && current_) {
        endFile("stopped");
    }
}

// The command-line front end runs the conversion itself right after the start command, so
// there is no timer to arm.
void ConsoleRunView::armStart() {}

void ConsoleRunView::entriesAboutToBeInserted(int, int) {}
void ConsoleRunView::entriesInserted() {}
void ConsoleRunView::entriesRemoved() {}
void ConsoleRunView::placeholderChanged() {}

// The run takes the head off the list when its conversion has ended, after it has written the
// outcome into its report.
void ConsoleRunView::entriesAboutToBeRemoved(int first, int /*last*/) {
    if (first != 0 || !current_ || report_ == nullptr) {
        return;
    }
    if (report_->failed.size() > current_->failedBefore) {
        endFile("failed: " + report_->failed.back().reason);
    } else if (static_cast<size_t>(report_->converted) > current_->convertedBefore) {
        const size_t pieces = report_->pieces.size() - current_->piecesBefore;
        endFile("converted, " + std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces"));
    } else {
        endFile("removed");
    }
}

void ConsoleRunView::beginFile() {
    if (current_) {
        endFile("stopped");
    }
    CurrentFile file;
    file.givenName = inputs_.givenName(files_.at(0).queuePath);
    file.started = std::chrono::steady_clock::now();
    if (report_ != nullptr) {
        file.convertedBefore = static_cast<size_t>(report_->converted);
        file.failedBefore = report_->failed.size();
        file.piecesBefore = report_->pieces.size();
    }
    current_ = std::move(file);
    barWidth_ = 0;
    redraw();
}

void ConsoleRunView::endFile(const std::string& outcome) {
    const std::string name = ProgressLine::printable(current_->givenName);
    const std::string elapsed = ProgressLine::elapsed(elapsedSeconds());
    if (style_ == ProgressStyle::RedrawnLine) {
        // The finished line replaces the bar; the rest of the old line is blanked out.
        const std::string line = ProgressLine::fitted(
            ProgressLine::printable(getFileName(current_->givenName)) + "  " +
                ProgressLine::printable(outcome) + "  " + elapsed,
            columns_ - 1);
        out_ << "\r" << line
             << std::string(
                    static_cast<size_t>(std::max(0, columns_ - 1 - ProgressLine::columnsOf(line))),
                    ' ')
             << "\n";
    } else {
        out_ << name << ": " << ProgressLine::printable(outcome) << " (" << elapsed << ")\n";
    }
    out_.flush();
    current_.reset();
}

void ConsoleRunView::redraw() {
    if (style_ != ProgressStyle::RedrawnLine || !current_) {
        return;
    }
    const ProgressState state{getFileName(current_->givenName), caption_, barWidth_,
                              elapsedSeconds()};
    const std::string line = ProgressLine::render(state, columns_);
    out_ << "\r" << line
         << std::string(
                static_cast<size_t>(std::max(0, columns_ - 1 - ProgressLine::columnsOf(line))), ' ')
         << std::flush;
}

int ConsoleRunView::elapsedSeconds() const {
    if (!current_) {
        return 0;
    }
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::steady_clock::now() - current_->started)
                                .count());
}

} // namespace sonvark::cli
