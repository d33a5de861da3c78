#include "cli/ConsoleRunView.h"

#include "base/GetFile.h"
#include "engine/MovingBar.h"
#include "engine/run/RunReport.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace sonvark::cli {

namespace {

// What a file's line says it became: the one output it was kept whole as, or how many pieces.
std::string outputsText(const std::vector<std::string>& outputs, bool keptWhole) {
    if (keptWhole && outputs.size() == 1) {
        return "kept whole as " + getFileName(outputs.front());
    }
    return std::to_string(outputs.size()) + (outputs.size() == 1 ? " piece" : " pieces");
}

} // namespace

ConsoleRunView::ConsoleRunView(settings::ConversionChoices choices, const QueuedInputs& inputs,
                               ProgressStyle style, std::ostream& out, int columns,
                               UserMessages& messages)
    : choices_(std::move(choices)), inputs_(inputs), style_(style), out_(out), columns_(columns),
      messages_(messages) {}

settings::ConversionChoices ConsoleRunView::currentChoices() {
    return choices_;
}

void ConsoleRunView::setProgressCaption(const std::string& text) {
    caption_ = text;
    redraw();
}

// The bar of one file at a time, or of the whole run while files are converted side by side,
// grows with the audio converted; how fast it grew over the last stretch tells the time left.
void ConsoleRunView::progress(double fraction, const std::string& caption) {
    barWidth_ = engine::barWidthFor(fraction);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - runStarted_;
    timeLeft_.update(wall.count(), fraction);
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
    CurrentFile file;
    file.input = entry.queuePath;
    file.givenName = inputs_.givenName(entry.queuePath);
    file.started = std::chrono::steady_clock::now();
    if (current_.empty()) {
        together_ = file.started;
        barWidth_ = 0;
        // A new bar begins: the last one's speed says nothing about it.
        timeLeft_.restart(1.0);
    }
    current_.push_back(std::move(file));
    redraw();
}

// A file refused before it was prepared has no line of its own; the summary names it.
void ConsoleRunView::fileFinished(const engine::FileOutcome& outcome) {
    if (outcome.kind == engine::FileOutcome::Kind::Failed) {
        // The reason is given once, in the summary.
        endFile(outcome.input, "failed");
    } else if (outcome.kind == engine::FileOutcome::Kind::Skipped) {
        endFile(outcome.input, "skipped");
    } else {
        std::string line = "converted, " + outputsText(outcome.pieces, outcome.keptWhole);
        if (!outcome.note.empty()) {
            line += ". " + outcome.note;
        }
        endFile(outcome.input, line);
    }
}

void ConsoleRunView::filePlanned(const engine::PlannedFile& plan) {
    std::vector<std::string> outputs;
    for (const engine::PlannedPiece& piece : plan.pieces) {
        outputs.push_back(piece.name);
    }
    std::string line = "planned, " + outputsText(outputs, plan.keptWhole);
    if (!plan.note.empty()) {
        line += ". " + plan.note;
    }
    endFile(plan.input, line);
}

void ConsoleRunView::amrEncoderMissing() {
    messages_.showMessage(engine::kNoAmrEncoderMessage, "Sonvark", MessageIcon::Exclamation);
}

// Why the run started nothing, or why it could not go on. Nothing is opened or played.
void ConsoleRunView::runEnding(const engine::RunReport& report) {
    if (report.refusal) {
        messages_.showMessage(report.refusal->reason, "Sonvark", MessageIcon::Error);
    }
    if (report.startFailure) {
        if (const auto message = engine::startFailureMessage(*report.startFailure)) {
            messages_.showMessage(message->text, message->title, message->icon);
        }
    }
}

// A file still open when the run ends was not finished: it was stopped, or the converter could
// not be started and the run has said why.
void ConsoleRunView::runFinished(const engine::RunReport& /*report*/) {
    while (!current_.empty()) {
        endFile(current_.front().input, "stopped");
    }
}

void ConsoleRunView::endFile(const std::string& input, const std::string& outcome) {
    const auto found = std::find_if(current_.begin(), current_.end(),
                                    [&](const CurrentFile& file) { return file.input == input; });
    if (found == current_.end()) {
        return;
    }
    const std::string name = ProgressLine::printable(found->givenName);
    const std::string elapsed = ProgressLine::elapsed(elapsedSeconds(found->started));
    if (style_ == ProgressStyle::RedrawnLine) {
        // The finished line replaces the bar; the rest of the old line is blanked out.
        const std::string line =
            ProgressLine::fitted(ProgressLine::printable(getFileName(found->givenName)) + "  " +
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
    current_.erase(found);
    // The files still in progress get their line back under the finished one.
    redraw();
    out_.flush();
}

void ConsoleRunView::redraw() {
    if (style_ != ProgressStyle::RedrawnLine || current_.empty()) {
        return;
    }
    ProgressState state{getFileName(current_.front().givenName), caption_, barWidth_,
                        elapsedSeconds(current_.front().started), timeLeft_.shown()};
    if (current_.size() > 1) {
        // Several files at once: the bar and the caption are the whole run's, and the line
        // names every file in progress.
        state.name.clear();
        for (const CurrentFile& file : current_) {
            state.name += (state.name.empty() ? "" : ", ") + getFileName(file.givenName);
        }
        state.elapsedSeconds = elapsedSeconds(together_);
    }
    const std::string line = ProgressLine::render(state, columns_);
    out_ << "\r" << line
         << std::string(
                static_cast<size_t>(std::max(0, columns_ - 1 - ProgressLine::columnsOf(line))), ' ')
         << std::flush;
}

int ConsoleRunView::elapsedSeconds(std::chrono::steady_clock::time_point since) const {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since)
            .count());
}

} // namespace sonvark::cli
