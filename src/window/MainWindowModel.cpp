#include "window/MainWindowModel.h"

#include "display/EndMessage.h"
#include "engine/MovingBar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

namespace sonvark::window {

namespace {

// The folder name as a message can show it: each line break becomes a visible mark, since the
// break itself is what the message is about.
std::string withVisibleLineBreaks(const std::string& folder) {
    std::string shown;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (folder[i] == '\r' || folder[i] == '\n') {
            shown += "\u23CE";
            if (folder[i] == '\r' && i + 1 < folder.size() && folder[i + 1] == '\n') {
                ++i;
            }
        } else {
            shown += folder[i];
        }
    }
    return shown;
}

} // namespace

std::string unstorableFolderMessage(const std::string& chosen, const std::string& kept) {
    const std::string previous =
        kept.empty() ? "the default output folder" : "the previous folder \"" + kept + "\"";
    return "The output folder \"" + withVisibleLineBreaks(chosen) +
           "\" cannot be saved because its name holds a line break; " + previous +
           " is kept in the settings.";
}

double MainWindowModel::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MainWindowModel::MainWindowModel(WindowSurface& surface, Host& host, const ProgramPaths& paths,
                                 const settings::OptionValues& options, Clock clock)
    : surface_(surface), host_(host), paths_(paths), options_(options), clock_(std::move(clock)),
      runStart_(clock_()) {}

// ---- Commands ----

Effect MainWindowModel::click(Command command, bool runRunning) {
    const Effect effect = commands_.effectOf(command, runRunning);
    switch (effect) {
    case Effect::CancelStart:
        // Stopped before the run began: nothing has been started or written.
        commands_.disarm();
        surface_.stopStartTimer();
        setCommands(engine::Commands::Enabled);
        progress(0.0, "Stopped.");
        break;
    case Effect::Manual:
        openManual();
        break;
    default:
        break;
    }
    return effect;
}

void MainWindowModel::startAnswered(engine::StartResult result) {
    switch (result) {
    case engine::StartResult::Armed:
        break;
    case engine::StartResult::EmptyList:
        host_.showMessage(engine::kEmptyListMessage, "Add", MessageIcon::Exclamation);
        break;
    case engine::StartResult::InvalidPieceLength:
        host_.showMessage(engine::pieceLengthRefusalText(currentChoices()), "Split",
                          MessageIcon::Exclamation);
        break;
    }
}

// The manual is installed with the program, so it opens without a network. Without a program to
// show it, the user is told where it is.
void MainWindowModel::openManual() {
    const std::string manual = paths_.manualFile();
    if (!host_.openInShell(manual)) {
        host_.showMessage("The help could not be opened: no program to show it was found. It is "
                          "the file " +
                              manual + ".",
                          "Help", MessageIcon::Exclamation);
    }
}

void MainWindowModel::moveBar() {
    setBarWidth(engine::MovingBar::next(barWidth_));
}

void MainWindowModel::setBarWidth(int width) {
    barWidth_ = std::clamp(width, 0, engine::kFullBarWidth);
    surface_.showBarWidth(barWidth_);
}

// ---- The conversion run's view ----

settings::ConversionChoices MainWindowModel::currentChoices() {
    return surface_.choices();
}

void MainWindowModel::setProgressCaption(const std::string& text) {
    surface_.showReading({percent_, text, std::string()});
}

void MainWindowModel::setMovingBar(engine::BarAnimation state) {
    surface_.runMovingBar(state);
}

// The start image stays usable during a run: it is the Stop button then.
void MainWindowModel::setCommands(engine::Commands state) {
    commands_.setCommands(state);
    surface_.showControls(commands_.controls());
}

void MainWindowModel::armStart() {
    commands_.arm();
    surface_.startStartTimer();
    // The time left is measured afresh for every run.
    runStart_ = clock_();
    timeLeft_.restart(1.0);
    surface_.showRunSummary(std::string());
}

// The caption gets the time left once it is known ("45.6% — 2:10 left"); where the caption's
// place is too narrow for both, the time left is the bar's tooltip and description only.
void MainWindowModel::progress(double fraction, const std::string& caption) {
    setBarWidth(engine::barWidthFor(fraction));
    const std::optional<int> left = timeLeft_.update(clock_() - runStart_, fraction);
    const std::string timeLeft = left ? display::timeLeftText(*left) : std::string();
    std::string shown = caption;
    if (!timeLeft.empty()) {
        const std::string both = caption + " \u2014 " + timeLeft;
        if (surface_.captionFits(both)) {
            shown = both;
        }
    }
    percent_ = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100));
    surface_.showReading({percent_, shown, timeLeft});
}

// The window shows a file by its progress; a file that failed in an earlier run loses its mark
// as it is tried again.
void MainWindowModel::fileStarted(const filelist::FileEntry& entry) {
    surface_.rowMarks().clearFailure(entry.queuePath);
}

// Files converted side by side show their own progress in their row's Format cell.
void MainWindowModel::fileProgress(const std::string& input, double fraction) {
    surface_.rowMarks().setProgress(input, fraction);
}

// A converted file's row leaves the list. A failed file stays on it, marked with its reason,
// and is named in the run's closing message with the other failures.
void MainWindowModel::fileFinished(const engine::FileOutcome& outcome) {
    surface_.rowMarks().clearProgress(outcome.input);
    // A skipped file stays on the list with its reason, as a failed one does.
    if (outcome.kind != engine::FileOutcome::Kind::Converted) {
        surface_.rowMarks().setFailure(outcome.input, outcome.reason);
    }
}

void MainWindowModel::amrEncoderMissing() {
    host_.showMessage(engine::kNoAmrEncoderMessage, kRunMessageTitle, MessageIcon::Exclamation);
}

// Before the controls come back: why the run started nothing or could not go on, or, at the
// end of a finished run, the output folder and the reminder sound.
void MainWindowModel::runEnding(const engine::RunReport& report) {
    unopenedFolderNote_.clear();
    if (report.refusal) {
        const bool pieceLength = report.refusal->cause == engine::RunRefusal::Cause::PieceLength;
        host_.showMessage(report.refusal->reason, pieceLength ? "Split" : kRunMessageTitle,
                          pieceLength ? MessageIcon::Exclamation : MessageIcon::Error);
    }
    if (report.startFailure) {
        if (const auto message = engine::startFailureMessage(*report.startFailure)) {
            host_.showMessage(message->text, message->title, message->icon);
        }
    }
    if (report.ending == engine::RunReport::Ending::Finished) {
        const std::string outputFolder = currentChoices().outputFolder;
        if (!host_.openInShell(outputFolder)) {
            unopenedFolderNote_ = engine::unopenedFolderNote(outputFolder);
        }
        if (options_.soundReminder == settings::kSoundReminderOn) {
            host_.playSound(paths_.soundFile());
        }
    }
}

// The closing caption and the controls show how the run ended; the rows of stopped files lose
// their marks. Last come the files that failed, and where the pieces went when their folder
// could not be opened, then the files converted otherwise than asked. The files stopped by the
// user have not failed and are not named.
void MainWindowModel::runFinished(const engine::RunReport& report) {
    surface_.rowMarks().clearAllProgress();
    const bool toldOfFailures = report.ending == engine::RunReport::Ending::Finished ||
                                report.ending == engine::RunReport::Ending::Interrupted;
    // How many files became how many pieces, and where; then the failures, and where the pieces
    // went when their folder could not be opened.
    std::string message = display::endSummary(report, currentChoices().outputFolder);
    const std::string failures = toldOfFailures ? engine::failureMessage(report) : std::string();
    const std::string folderNote = std::exchange(unopenedFolderNote_, {});
    if (!failures.empty()) {
        message += "\n\n" + failures;
    }
    if (!folderNote.empty()) {
        message += (failures.empty() ? "\n\n" : "\n") + folderNote;
    }
    // The summary stays readable on the progress bar and its caption. A message box is shown
    // only when there is more to tell than the caption's "Done.": failures, or a folder that
    // could not be opened. A clean run ends quietly with its folder open, as it always has.
    surface_.showRunSummary(message);
    if (!failures.empty() || !folderNote.empty()) {
        host_.showMessage(message, kRunMessageTitle,
                          failures.empty() ? MessageIcon::Information : MessageIcon::Exclamation);
    }
    // Files converted otherwise than asked (to MP3 when their audio could not be kept, at fixed
    // lengths when their pauses could not be searched) are told of last: they did not fail.
    if (report.ending == engine::RunReport::Ending::Finished && !report.notes.empty()) {
        host_.showMessage(engine::noteMessage(report), kRunMessageTitle, MessageIcon::Information);
    }
}

} // namespace sonvark::window
