#include "engine/run/ConversionRun.h"

#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/job/ConverterDecisions.h"
#include "engine/job/FileJob.h"
#include "engine/job/JobContext.h"
#include "engine/job/PieceSetPlacement.h"
#include "engine/process/ConsoleConverters.h"
#include "engine/run/FileEndings.h"
#include "engine/run/FileSlots.h"
#include "engine/run/FileStart.h"
#include "engine/run/FilesAtOnce.h"
#include "engine/run/ProgressDisplay.h"
#include "engine/run/StopSequence.h"
#include "engine/run/WaitingFiles.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace sonvark::engine {

ConverterLocation ConverterLocation::inProgramFolder(const std::string& programFolder) {
    return {converterPath(programFolder)};
}

// The run over the list: its queue, the slots of the files converted side by side, the whole
// run's progress, and its start and stop. Each file's own pipeline is its FileJob; this is the
// context its stages ask for what holds across files.
struct ConversionRun::State final : JobContext {
    State(RunView& runView, filelist::FileList& list, const settings::OptionValues& optionValues,
          RunFolders runFolders, ConverterProcesses& converterProcesses)
        : view(runView), files(list), runOptions(optionValues), folders(std::move(runFolders)),
          processes(converterProcesses),
          endings(runView, list, optionValues, report, pieceSets, folders.stagingFolder),
          waitingFiles(list, endings, slots), bar(runView), stopSequence(converterProcesses) {}

    enum class Phase {
        Idle,     // no run
        Running,  // files are converted
        Stopping, // the converters are asked to end; the run waits for them to be gone
    };

    // What the stages of a file ask of the run.
    ConverterProcesses& converters() override { return processes; }
    const settings::OptionValues& options() const override { return runOptions; }
    const std::string& stagingFolder() const override { return folders.stagingFolder; }
    bool sideBySide() const override { return slots.sideBySide(); }
    bool maySearchInHalves() const override { return !sideBySide() && processorCores() >= 2; }
    AmrEncoder amrEncoder() const override { return decisions.amrEncoder(); }
    void decideAmrEncoder(const std::string& encoderList) override;
    std::optional<std::string> reservePieceName(const std::string& folder, const std::string& input,
                                                const std::string& extension,
                                                PieceNaming naming) override;
    void conversionBegins() override { bar.conversionBegins(); }
    void show(JobFile& file, const FileProgress& progress) override;
    PieceCutting pieceCutting() const override { return decisions.pieceCutting(); }
    void decidePieceCutting(const std::string& filterList) override {
        decisions.decidePieceCutting(filterList);
    }
    const MediaReader* mediaReader() const override { return reader; }
    bool plansOnly() const override { return planning; }

    RunStep step();
    RunStep stoppingStep();
    RunStep startFile(int index);
    RunStep afterStartFailure();
    bool outputGivenUp() const;
    JobState settle(FileJob& job, const JobStep& given);
    void showRunProgress();
    void countFileOver(JobFile& file);
    void protectInputs();
    void beginStopping(RunReport::Ending ending);
    void finishStopping();
    void refuse(RunRefusal::Cause cause, std::string reason);
    void endRun(RunReport::Ending ending);

    RunView& view;
    filelist::FileList& files;
    const settings::OptionValues& runOptions;
    // What becomes of older sets in this run, when the user answered for it; otherwise the
    // options say.
    std::optional<std::int16_t> existingSetAnswer;
    RunFolders folders;
    ConverterProcesses& processes;
    const MediaReader* reader = nullptr;
    bool planning = false;
    Phase phase = Phase::Idle;
    FileSlots slots;
    ConverterDecisions decisions;
    std::optional<PieceLength> pieceLength;
    PieceSetPlacement pieceSets;
    RunReport report;
    // What the report, the view and the list are told as each file leaves the run; it keeps
    // the files that failed or were skipped in this run, which stay on the list and are not
    // taken up again.
    FileEndings endings;
    WaitingFiles waitingFiles;
    ProgressDisplay bar;
    StopSequence stopSequence;
};

// Notes every file on the list as an input of the run, so that no piece replaces it. Files
// added during the run are inputs too, so the list is looked at again before every file; a
// path already noted is not looked up again.
void ConversionRun::State::protectInputs() {
    for (int i = 0; i < files.count(); ++i) {
        pieceSets.protectInput(files.at(i).queuePath);
    }
}

// Whether the folder the next file's pieces would go to is one that the run has given up: a file
// failed there for want of room, and every further file would only fail the same way, leaving
// one broken piece each. The output folder may have been changed since; another one is tried.
bool ConversionRun::State::outputGivenUp() const {
    if (!report.folderGivenUp) {
        return false;
    }
    const auto givenUp = platform::fileIdentity(report.folderGivenUp->folder);
    return !givenUp || givenUp == platform::fileIdentity(view.currentChoices().outputFolder);
}

// One step of a run that goes on: every file whose look is due is looked at, then a free
// place is given to the next waiting file, or the run ends when nothing is left.
RunStep ConversionRun::State::step() {
    const auto now = std::chrono::steady_clock::now();
    bool fileEnded = false;
    for (size_t i = 0; i < slots.jobs().size();) {
        FileJob& job = *slots.jobs()[i];
        if (now < job.nextLook()) {
            ++i;
            continue;
        }
        const JobState state = settle(job, job.step(*this));
        if (state == JobState::Going) {
            ++i;
            continue;
        }
        slots.remove(job);
        fileEnded = true;
        if (state == JobState::StartFailed) {
            return afterStartFailure();
        }
    }
    // A file that ended gives the front end a step of its own before the next one begins, so
    // that settings changed meanwhile apply to the next file.
    if (fileEnded) {
        return {true, 0};
    }
    if (slots.hasRoom()) {
        const int waiting = outputGivenUp() ? -1 : waitingFiles.first();
        if (waiting >= 0) {
            return startFile(waiting);
        }
        if (slots.empty()) {
            endRun(RunReport::Ending::Finished);
            return {};
        }
    }
    return {true, slots.untilNextLook()};
}

// What a file's step means for the run: the file goes on, or its outcome is told and it
// leaves the run; a finished one's duration counts in the whole run's progress.
JobState ConversionRun::State::settle(FileJob& job, const JobStep& given) {
    const JobState state = endings.settle(job, given);
    if (state == JobState::Finished) {
        countFileOver(job.file());
    }
    return state;
}

// Takes up a waiting file of the list. A file that cannot be converted leaves the list with
// its reason; the next one follows at the next step.
RunStep ConversionRun::State::startFile(int index) {
    const settings::ConversionChoices choices = view.currentChoices();
    pieceLength = nextPieceLength(*pieceLength, choices);
    const filelist::FileEntry entry = files.at(index);
    protectInputs();
    if (const auto refusal =
            fileStartRefusal(entry.queuePath, choices.outputFolder, folders.stagingFolder)) {
        endings.fail(entry.queuePath, *refusal);
        return {true, 0};
    }
    auto job = std::make_unique<FileJob>(runOptions,
                                         fileSettings(choices, folders.programFolder,
                                                      folders.stagingFolder, entry.queuePath,
                                                      slots.freeWorkingSlot()),
                                         *pieceLength);
    // The chapters' CUE sheet lies beside the file the user gave, not beside a staged copy.
    job->file().settings.sourcePath = entry.originalPath;

    bar.fileStarts(entry);
    // With one file at a time a stale converter of an earlier run is ended before the probe;
    // side by side that would end the other files' converters, and a plan may be made while
    // the window converts.
    if (!sideBySide() && !planning) {
        processes.endAll();
    }
    removeStaleDecoded(folders.stagingFolder, job->file().settings.workingSlot);

    FileJob& started = slots.add(std::move(job));
    const JobState state = settle(started, started.start(*this));
    if (state == JobState::Going) {
        return {true, 0};
    }
    slots.remove(started);
    if (state == JobState::StartFailed) {
        return afterStartFailure();
    }
    return {true, 0};
}

// The converter could not be started. Trying the next file would only repeat the message, so
// the run ends with the list as it is; files still converting beside it are stopped.
RunStep ConversionRun::State::afterStartFailure() {
    if (slots.empty()) {
        endRun(RunReport::Ending::Stopped);
        return {};
    }
    beginStopping(RunReport::Ending::Stopped);
    return {true, 0};
}

void ConversionRun::State::decideAmrEncoder(const std::string& encoderList) {
    if (decisions.decideAmrEncoder(encoderList)) {
        view.amrEncoderMissing();
    }
}

std::optional<std::string> ConversionRun::State::reservePieceName(const std::string& folder,
                                                                  const std::string& input,
                                                                  const std::string& extension,
                                                                  PieceNaming naming) {
    return pieceSets.reserve(folder, input, extension, naming,
                             existingSetAnswer.value_or(runOptions.existingSet), planning);
}

// One file's progress. A single file shows it on the bar, as the run always did; files side
// by side mark their rows, and the bar shows the whole run.
void ConversionRun::State::show(JobFile& file, const FileProgress& progress) {
    if (!sideBySide()) {
        bar.showFile(progress);
        return;
    }
    file.fraction = progress.fraction;
    view.fileProgress(file.input(), progress.fraction);
    showRunProgress();
}

// The whole run's progress over the files running now and those still waiting on the list.
void ConversionRun::State::showRunProgress() {
    bar.showRun(slots.progress(), waitingFiles.count());
}

// A file that is over counts as done in the whole run's progress while files run side by side.
void ConversionRun::State::countFileOver(JobFile& file) {
    const int seconds = std::exchange(file.totalSeconds, 0);
    if (sideBySide()) {
        bar.fileOver(seconds);
        showRunProgress();
    }
}

// Asks every converter of the run to end. The steps that follow wait for them, and kill
// those that are still there after a short while.
void ConversionRun::State::beginStopping(RunReport::Ending ending) {
    phase = Phase::Stopping;
    stopSequence.begin(ending);
}

RunStep ConversionRun::State::stoppingStep() {
    if (const std::optional<int> wait = stopSequence.look(slots.jobs())) {
        return {true, *wait};
    }
    finishStopping();
    return {};
}

// Every converter of the run is gone: nothing writes any more. The files that were not
// finished lose their pieces and stay on the list.
void ConversionRun::State::finishStopping() {
    for (const auto& job : slots.jobs()) {
        endings.stop(*job);
    }
    slots.clear();
    // The files that failed before the stop are told of as after any run; the stopped ones
    // have not failed and are not among them.
    endRun(stopSequence.ending());
}

// The run starts nothing; the front end tells the user why.
void ConversionRun::State::refuse(RunRefusal::Cause cause, std::string reason) {
    report.refusal = RunRefusal{cause, std::move(reason)};
    endRun(RunReport::Ending::Refused);
}

// Every file of the list has been tried, or the run was stopped or refused: the front end
// opens the output folder and plays the reminder sound as a finished run ends.
void ConversionRun::State::endRun(RunReport::Ending ending) {
    report.ending = ending;
    // Only pieces that are really there at the end are reported: something outside the run
    // may have removed one meanwhile.
    std::erase_if(report.pieces,
                  [](const std::string& piece) { return !platform::isExistingNonFolder(piece); });
    phase = Phase::Idle;
    slots.clear();
    view.runEnding(report);
    view.setMovingBar(BarAnimation::Off);
    view.setCommands(Commands::Enabled);
    view.progress(0.0,
                  ending == RunReport::Ending::Finished ? finishedCaption(report) : "Stopped.");
    view.runFinished(report);
}

ConversionRun::ConversionRun(RunView& view, filelist::FileList& files,
                             const settings::OptionValues& options,
                             const platform::CodePage& codePage, RunFolders folders,
                             ConverterLocation converter)
    : ownConverters_(
          std::make_unique<ConsoleConverters>(codePage, std::move(converter.programPath))),
      state_(std::make_unique<State>(view, files, options, std::move(folders), *ownConverters_)) {
    if (converter.readsMediaInProcess) {
        mediaReader_ = makeInProcessMediaReader();
        state_->reader = mediaReader_.get();
    }
}

ConversionRun::ConversionRun(RunView& view, filelist::FileList& files,
                             const settings::OptionValues& options, RunFolders folders,
                             ConverterProcesses& converters)
    : state_(std::make_unique<State>(view, files, options, std::move(folders), converters)) {}

ConversionRun::~ConversionRun() = default;

void ConversionRun::planOnly() {
    state_->planning = true;
}

StartResult ConversionRun::start(std::optional<std::int16_t> existingSet) {
    state_->existingSetAnswer = existingSet;
    return startCommand(state_->view, state_->files);
}

RunStep ConversionRun::begin() {
    State& s = *state_;
    if (s.phase != State::Phase::Idle) {
        return {};
    }
    s.report = RunReport{};
    s.slots.clear();
    s.pieceSets.clear();
    s.endings.clear();
    s.decisions.clear();
    s.bar.clear();

    auto checked = checkRunStart(s.view.currentChoices(), s.folders.stagingFolder);
    if (!checked) {
        s.refuse(checked.error().cause, checked.error().reason);
        return {};
    }
    s.pieceLength = *checked;
    // A plan takes one file after another, so that its lines come in the list's order and its
    // names are chosen in that order, as the conversion's files begin in it.
    s.slots.setCount(s.planning ? 1
                                : usableFilesAtOnce(s.runOptions.filesAtOnce, processorCores()));
    if (s.sideBySide()) {
        // Side by side no file ends the converters before it starts, since that would end
        // the others; a stale converter of an earlier run is ended once, here.
        s.processes.endAll();
    }
    s.phase = State::Phase::Running;
    return s.step();
}

RunStep ConversionRun::tick() {
    State& s = *state_;
    switch (s.phase) {
    case State::Phase::Idle:
        return {};
    case State::Phase::Stopping:
        return s.stoppingStep();
    case State::Phase::Running:
        break;
    }
    return s.step();
}

void ConversionRun::stop() {
    State& s = *state_;
    if (s.phase == State::Phase::Running) {
        s.beginStopping(RunReport::Ending::Interrupted);
    }
}

void ConversionRun::runToEnd(const std::function<void()>& betweenSteps) {
    for (RunStep step = begin(); step.running; step = tick()) {
        if (betweenSteps) {
            betweenSteps();
        }
        if (step.nextTickMilliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
        }
    }
}

bool ConversionRun::running() const {
    return state_->phase != State::Phase::Idle;
}

bool ConversionRun::stopping() const {
    return state_->phase == State::Phase::Stopping;
}

int ConversionRun::filesAtOnce() const {
    return state_->slots.count();
}

int ConversionRun::totalSeconds() const {
    return state_->slots.firstTotalSeconds();
}

const RunReport& ConversionRun::lastReport() const {
    return state_->report;
}

} // namespace sonvark::engine
