#include "engine/run/ConversionRun.h"

#include "engine/ProgressCaption.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/LastErrorLine.h"
#include "engine/job/ConverterDecisions.h"
#include "engine/job/FileJob.h"
#include "engine/job/FileVerdict.h"
#include "engine/job/JobContext.h"
#include "engine/job/PieceSetPlacement.h"
#include "engine/process/ConsoleConverters.h"
#include "engine/run/FileStart.h"
#include "engine/run/FilesAtOnce.h"
#include "engine/run/ReportedFile.h"
#include "engine/run/RunProgress.h"
#include "platform/FileSystem.h"
#include "settings/TypedChoices.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

namespace sonvark::engine {

ConverterLocation ConverterLocation::inProgramFolder(const std::string& programFolder) {
    return {converterPath(programFolder)};
}

namespace {

// What a step of one file left.
enum class JobState {
    Going,       // a stage of the file goes on
    Done,        // the file is over and off the run
    StartFailed, // the converter could not be started; the run cannot go on
};

// A converter asked to end gets this long to do so before it is killed; with the time a kill
// takes, a stop is over well within a second.
constexpr auto kStopGrace = std::chrono::milliseconds(300);
constexpr int kStopLookMilliseconds = 10;

} // namespace

// The run over the list: its queue, the slots of the files converted side by side, the whole
// run's progress, and its start and stop. Each file's own pipeline is its FileJob; this is the
// context its stages ask for what holds across files.
struct ConversionRun::State final : JobContext {
    State(RunView& runView, filelist::FileList& list, const settings::OptionValues& optionValues,
          RunFolders runFolders, ConverterProcesses& converterProcesses)
        : view(runView), files(list), runOptions(optionValues), folders(std::move(runFolders)),
          processes(converterProcesses) {}

    enum class Phase {
        Idle,     // no run
        Running,  // files are converted
        Stopping, // the converters are asked to end; the run waits for them to be gone
    };

    // What the stages of a file ask of the run.
    ConverterProcesses& converters() override { return processes; }
    const settings::OptionValues& options() const override { return runOptions; }
    const std::string& stagingFolder() const override { return folders.stagingFolder; }
    bool sideBySide() const override { return slots > 1; }
    bool maySearchInHalves() const override { return !sideBySide() && processorCores() >= 2; }
    AmrEncoder amrEncoder() const override { return decisions.amrEncoder(); }
    void decideAmrEncoder(const std::string& encoderList) override;
    std::optional<std::string> reservePieceName(const std::string& folder, const std::string& input,
                                                const std::string& extension,
                                                PieceNaming naming) override;
    void conversionBegins() override;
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
    RunStep nextStep() const;
    int nextWaitingIndex() const;
    bool waits(const std::string& path) const;
    bool outputGivenUp() const;
    int freeWorkingSlot() const;
    JobState settle(FileJob& job, JobStep given);
    void showRunProgress();
    void protectInputs();
    void failFile(const std::string& input, std::string reason);
    void skipFile(const std::string& input, std::string reason);
    void removeEntry(const std::string& input);
    void removeDecoded(const JobFile& file) const;
    void finishFile(FileJob& job, const FileOver& over);
    void showPlan(FileJob& job, const FilePlanned& planned);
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
    int slots = 1;
    std::vector<std::unique_ptr<FileJob>> jobs;
    ConverterDecisions decisions;
    std::optional<PieceLength> pieceLength;
    PieceSetPlacement pieceSets;
    // Queue paths that failed in this run. They stay on the list for the next run to try again,
    // and this run does not take them up a second time.
    std::unordered_set<std::string> failedInputs;
    RunReport report;
    // The whole run's progress while several files run side by side.
    RunProgress runProgress;
    // A stop under way: how the run is to end, when the converters were asked to end, and
    // whether those still there have been killed.
    RunReport::Ending stopEnding = RunReport::Ending::Interrupted;
    std::chrono::steady_clock::time_point stopAsked;
    bool killSent = false;
};

// Notes every file on the list as an input of the run, so that no piece replaces it. Files
// added during the run are inputs too, so the list is looked at again before every file; a
// path already noted is not looked up again.
void ConversionRun::State::protectInputs() {
    for (int i = 0; i < files.count(); ++i) {
        pieceSets.protectInput(files.at(i).queuePath);
    }
}

// The first file of the list that no conversion of the run has taken up and that has not
// failed in this run; -1 when there is none. With one file at a time it is the first file
// after those that failed.
int ConversionRun::State::nextWaitingIndex() const {
    for (int i = 0; i < files.count(); ++i) {
        if (waits(files.at(i).queuePath)) {
            return i;
        }
    }
    return -1;
}

// Whether a file of the list waits for the run: no conversion of the run has taken it up, and
// it has not failed in this run.
bool ConversionRun::State::waits(const std::string& path) const {
    return !failedInputs.contains(path) &&
           std::none_of(jobs.begin(), jobs.end(),
                        [&](const auto& job) { return job->input() == path; });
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

// The lowest working slot no conversion of the run uses; slot 0 works with tmp.wav as the
// run always did.
int ConversionRun::State::freeWorkingSlot() const {
    for (int slot = 0;; ++slot) {
        const bool used = std::any_of(jobs.begin(), jobs.end(), [&](const auto& job) {
            return job->file().settings.workingSlot == slot;
        });
        if (!used) {
            return slot;
        }
    }
}

// One step of a run that goes on: every file whose look is due is looked at, then a free
// place is given to the next waiting file, or the run ends when nothing is left.
RunStep ConversionRun::State::step() {
    const auto now = std::chrono::steady_clock::now();
    bool fileEnded = false;
    for (size_t i = 0; i < jobs.size();) {
        FileJob& job = *jobs[i];
        if (now < job.nextLook()) {
            ++i;
            continue;
        }
        const JobState state = settle(job, job.step(*this));
        if (state == JobState::Going) {
            ++i;
            continue;
        }
        jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(i));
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
    if (static_cast<int>(jobs.size()) < slots) {
        const int waiting = outputGivenUp() ? -1 : nextWaitingIndex();
        if (waiting >= 0) {
            return startFile(waiting);
        }
        if (jobs.empty()) {
            endRun(RunReport::Ending::Finished);
            return {};
        }
    }
    return nextStep();
}

// The wait until the first file's look is due.
RunStep ConversionRun::State::nextStep() const {
    int wait = std::numeric_limits<int>::max();
    const auto later = std::chrono::steady_clock::now();
    for (const auto& job : jobs) {
        // Rounded up: a wait rounded down to 0 ms would make the caller come back at once and
        // spin through the last fraction of a millisecond before every look.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(job->nextLook() - later).count();
        wait = std::min(wait, static_cast<int>(std::max<std::int64_t>(left, 0)));
    }
    return {true, wait};
}

// What a file's step means for the run: the file goes on, or its outcome is told and it
// leaves the run.
JobState ConversionRun::State::settle(FileJob& job, JobStep given) {
    if (std::holds_alternative<JobGoes>(given)) {
        return JobState::Going;
    }
    if (const auto* over = std::get_if<FileOver>(&given)) {
        finishFile(job, *over);
        return JobState::Done;
    }
    if (const auto* planned = std::get_if<FilePlanned>(&given)) {
        showPlan(job, *planned);
        return JobState::Done;
    }
    if (const auto* refused = std::get_if<FileRefused>(&given)) {
        if (refused->skipped) {
            skipFile(job.input(), refused->reason);
        } else {
            failFile(job.input(), refused->reason);
        }
        return JobState::Done;
    }
    // The converter cannot be started; trying the same file again would only fail the same
    // way, so the run stops, the list stays as it is, and the front end is told why at its end.
    if (!report.startFailure) {
        report.startFailure = std::get<ConverterMissing>(given).failure;
    }
    return JobState::StartFailed;
}

// Takes up a waiting file of the list. A file that cannot be converted leaves the list with
// its reason; the next one follows at the next step.
RunStep ConversionRun::State::startFile(int index) {
    // Only a usable length replaces the last one: a split box changed to 0 during the run
    // must not make the converter write one piece per audio frame.
    const settings::ConversionChoices choices = view.currentChoices();
    const PieceLength next =
        pieceLength->next(choices.splitText, settings::unitAt(choices.unitIndex));
    if (next.usable()) {
        pieceLength = next;
    }
    const filelist::FileEntry entry = files.at(index);
    protectInputs();
    if (const auto refusal =
            fileStartRefusal(entry.queuePath, choices.outputFolder, folders.stagingFolder)) {
        failFile(entry.queuePath, *refusal);
        return {true, 0};
    }
    auto job = std::make_unique<FileJob>(runOptions,
                                         fileSettings(choices, folders.programFolder,
                                                      folders.stagingFolder, entry.queuePath,
                                                      freeWorkingSlot()),
                                         *pieceLength);
    // The chapters' CUE sheet lies beside the file the user gave, not beside a staged copy.
    job->file().settings.sourcePath = entry.originalPath;

    if (!runProgress.shown()) {
        view.setProgressCaption("Preparing Files...");
    }
    view.fileStarted(entry);
    if (!runProgress.shown()) {
        view.setMovingBar(BarAnimation::On);
    }
    // With one file at a time a stale converter of an earlier run is ended before the probe;
    // side by side that would end the other files' converters, and a plan may be made while
    // the window converts.
    if (!sideBySide() && !planning) {
        processes.endAll();
    }
    const std::string decoded =
        decodedWavePath(folders.stagingFolder, job->file().settings.workingSlot);
    if (platform::isExistingNonFolder(decoded)) {
        // A decoded file that stays is overwritten by the next decode, so its going is not
        // waited for.
        (void)platform::deleteFile(decoded);
    }

    FileJob& started = *job;
    jobs.push_back(std::move(job));
    const JobState state = settle(started, started.start(*this));
    if (state == JobState::Going) {
        return {true, 0};
    }
    std::erase_if(jobs, [&](const auto& one) { return one.get() == &started; });
    if (state == JobState::StartFailed) {
        return afterStartFailure();
    }
    return {true, 0};
}

// The converter could not be started. Trying the next file would only repeat the message, so
// the run ends with the list as it is; files still converting beside it are stopped.
RunStep ConversionRun::State::afterStartFailure() {
    if (jobs.empty()) {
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

void ConversionRun::State::conversionBegins() {
    if (!runProgress.shown()) {
        view.setMovingBar(BarAnimation::Off);
    }
}

// One file's progress. A single file shows it on the bar, as the run always did; files side
// by side mark their rows, and the bar shows the whole run.
void ConversionRun::State::show(JobFile& file, const FileProgress& progress) {
    if (!sideBySide()) {
        view.progress(progress.fraction, progress.caption
                                             ? *progress.caption
                                             : progressCaption(progress.fraction * 100));
        return;
    }
    file.fraction = progress.fraction;
    view.fileProgress(file.input(), progress.fraction);
    showRunProgress();
}

// The whole run's progress over the files running now and those still waiting on the list.
void ConversionRun::State::showRunProgress() {
    std::vector<RunProgress::RunningFile> running;
    for (const auto& job : jobs) {
        running.push_back({job->file().fraction, job->file().totalSeconds});
    }
    int waiting = 0;
    for (int i = 0; i < files.count(); ++i) {
        waiting += waits(files.at(i).queuePath) ? 1 : 0;
    }
    const bool shownBefore = runProgress.shown();
    const std::optional<double> share = runProgress.share(running, waiting);
    if (!share) {
        return;
    }
    if (!shownBefore) {
        view.setMovingBar(BarAnimation::Off);
    }
    view.progress(*share, progressCaption(*share * 100.0));
}

// A file that failed stays on the list, so that the user can try it again with the next run.
void ConversionRun::State::failFile(const std::string& input, std::string reason) {
    report.failed.push_back({input, reason});
    failedInputs.insert(input);
    view.fileFinished({FileOutcome::Kind::Failed, input, std::move(reason), {}});
}

// A file passed over as asked stays on the list like a failed one, so that it is not taken up
// again within the run, but it counts as no failure.
void ConversionRun::State::skipFile(const std::string& input, std::string reason) {
    report.skipped.push_back({input, reason});
    failedInputs.insert(input);
    view.fileFinished({FileOutcome::Kind::Skipped, input, std::move(reason), {}});
}

// The list view stays usable during a run, so the file may have been removed from the list
// meanwhile; then nothing else is taken off with it.
void ConversionRun::State::removeEntry(const std::string& input) {
    for (int i = 0; i < files.count(); ++i) {
        if (files.at(i).queuePath == input) {
            files.removeAt(i);
            return;
        }
    }
}

// A decoded file that stays is overwritten by the next decode and removed when the window
// closes, so its going is not waited for.
void ConversionRun::State::removeDecoded(const JobFile& file) const {
    (void)platform::deleteFile(decodedWavePath(folders.stagingFolder, file.settings.workingSlot));
}

// The converter's part of a file is over, and Sonvark's AMR encoding too: the file is done,
// whether it succeeded or not.
void ConversionRun::State::finishFile(FileJob& job, const FileOver& over) {
    JobFile& file = job.file();
    const FileVerdict verdict = judgeFile(file, over);
    pieceSets.placeSet(file, verdict);
    FileOutcome outcome = reportFileOver(report, job.input(), verdict, file.note);
    outcome.keptWhole = file.settings.naming == PieceNaming::wholeFile;
    if (outcome.kind == FileOutcome::Kind::Failed) {
        if (!report.folderGivenUp && outputCannotTakeMore(outcome.reason)) {
            report.folderGivenUp = FolderGivenUp{file.pieceFolder, outcome.reason};
        }
        failedInputs.insert(job.input());
    }
    view.fileFinished(outcome);

    // A converted file leaves the list; a failed one stays for the next run to try again.
    if (outcome.kind == FileOutcome::Kind::Converted) {
        removeEntry(job.input());
    }
    removeDecoded(file);
    if (sideBySide()) {
        runProgress.fileOver(file.totalSeconds);
        file.totalSeconds = 0;
        showRunProgress();
    }
    file.totalSeconds = 0;
}

// A planned file leaves the run as a converted one would, and its base name stays reserved
// until the run is over, so that a later file of the run gets the name the conversion would
// give it.
void ConversionRun::State::showPlan(FileJob& job, const FilePlanned& planned) {
    view.filePlanned(reportFilePlanned(report, job.file(), runOptions, planned.plan));
    removeEntry(job.input());
    removeDecoded(job.file());
    job.file().totalSeconds = 0;
}

// Asks every converter of the run to end. The steps that follow wait for them, and kill
// those that are still there after a short while.
void ConversionRun::State::beginStopping(RunReport::Ending ending) {
    phase = Phase::Stopping;
    stopEnding = ending;
    stopAsked = std::chrono::steady_clock::now();
    killSent = false;
    processes.askAllToEnd();
}

RunStep ConversionRun::State::stoppingStep() {
    bool allOver = true;
    bool lookAgainAtOnce = false;
    for (const auto& job : jobs) {
        // Every converter of a file is waited for, so that it is reaped; a file whose AMR
        // pieces Sonvark is making has none left.
        const StopLook look = job->letEnd();
        allOver = allOver && look.over;
        lookAgainAtOnce = lookAgainAtOnce || look.lookAgainAtOnce;
    }
    if (allOver && !processes.anyRunning()) {
        finishStopping();
        return {};
    }
    if (!killSent && std::chrono::steady_clock::now() - stopAsked >= kStopGrace) {
        // A converter that ignores the request, or is busy beyond it, is not waited for.
        processes.endAll();
        killSent = true;
    }
    return {true, lookAgainAtOnce ? 0 : kStopLookMilliseconds};
}

// Every converter of the run is gone: nothing writes any more. The pieces of the files that
// were not finished are incomplete and are deleted, and only those: each file's piece check
// knows which pieces its own conversion wrote. The files stay on the list.
void ConversionRun::State::finishStopping() {
    for (const auto& job : jobs) {
        // The stage goes first: an AMR encoding removes its unfinished piece and the WAVE
        // pieces.
        job->dropStage();
        JobFile& file = job->file();
        pieceSets.dropStopped(file);
        removeDecoded(file);
        report.stopped.push_back(job->input());
    }
    jobs.clear();
    // The files that failed before the stop are told of as after any run; the stopped ones
    // have not failed and are not among them.
    endRun(stopEnding);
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
    jobs.clear();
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
    s.jobs.clear();
    s.pieceSets.clear();
    s.failedInputs.clear();
    s.decisions.clear();
    s.runProgress.clear();

    auto checked = checkRunStart(s.view.currentChoices(), s.folders.stagingFolder);
    if (!checked) {
        s.refuse(checked.error().cause, checked.error().reason);
        return {};
    }
    s.pieceLength = *checked;
    // A plan takes one file after another, so that its lines come in the list's order and its
    // names are chosen in that order, as the conversion's files begin in it.
    s.slots = s.planning ? 1 : usableFilesAtOnce(s.runOptions.filesAtOnce, processorCores());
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
    return state_->slots;
}

int ConversionRun::totalSeconds() const {
    return state_->jobs.empty() ? 0 : state_->jobs.front()->file().totalSeconds;
}

const RunReport& ConversionRun::lastReport() const {
    return state_->report;
}

} // namespace sonvark::engine
