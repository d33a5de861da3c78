#include "cli/ConsoleRunView.h"

#include "base/GetFile.h"
#include "engine/MovingBar.h"

#include <ostream>

namespace sonvark::cli {

ConsoleRunView::ConsoleRunView(settings::ConversionChoices choices, const QueuedInputs& inputs,
                               ProgressStyle style, std::ostream& out, int columns)
    : choices_(std::move(choices)), inputs_(inputs), style_(style), out_(out), columns_(columns) {}

settings::ConversionChoices ConsoleRunView::currentChoices() {
    return choices_;
}

void ConsoleRunView::setProgressCaption(const std::string& text) {
    caption_ = text;
    redraw();
}

void ConsoleRunView::progress(double fraction, const std::string& caption) {
    barWidth_ = engine::barWidthFor(fraction);
    setProgressCaption(caption);
}

// The animation is left out; the caption says what happens.
void ConsoleRunView::setMovingBar(engine::BarAnimation /*state*/) {}

// Nothing on a console can start a second run.
void ConsoleRunView::setCommands(engine::Commands /*state*/) {}

// The command-line front end runs the conversion itself right after the start command, so
// there is no timer to arm.
void ConsoleRunView::armStart() {}

void ConsoleRunView::fileStarted(const filelist::FileEntry& entry) {
    if (current_) {
        endFile("stopped");
    }
    CurrentFile file;
    file.givenName = inputs_.givenName(entry.queuePath);
    file.started = std::chrono::steady_clock::now();
    current_ = std::move(file);
    barWidth_ = 0;
    redraw();
}

// A file refused before it was prepared has no line of its own; the summary names it.
void ConsoleRunView::fileFinished(const engine::FileOutcome& outcome) {
    if (!current_) {
        return;
    }
    if (outcome.kind == engine::FileOutcome::Kind::Failed) {
        // The reason is given once, in the summary.
        endFile("failed");
    } else {
        const size_t pieces = outcome.pieces.size();
        endFile("converted, " + std::to_string(pieces) + (pieces == 1 ? " piece" : " pieces"));
    }
}

// A file still open when the run ends was not finished: the converter could not be started,
// and the run has said why.
void ConsoleRunView::runFinished(const engine::RunReport& /*report*/) {
    if (current_) {
        endFile("stopped");
    }
}

void ConsoleRunView::endFile(const std::string& outcome) {
    const std::string name = ProgressLine::printable(current_->givenName);
    const std::string elapsed = ProgressLine::elapsed(elapsedSeconds());
    if (style_ == ProgressStyle::RedrawnLine) {
        // The finished line replaces the bar; the rest of the old line is blanked out.
        const std::string line =
            ProgressLine::fitted(ProgressLine::printable(getFileName(current_->givenName)) + "  " +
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
