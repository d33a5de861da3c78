#include "engine/run/ConversionRun.h"

#include "base/GetFile.h"
#include "engine/ProgressCaption.h"
#include "engine/amr/AmrNbEncoder.h"
#include "engine/amr/AmrPieceEncoding.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/CopyReach.h"
#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/EncoderList.h"
#include "engine/ffmpeg/KeptAudio.h"
#include "engine/ffmpeg/LastErrorLine.h"
#include "engine/ffmpeg/PauseSearch.h"
#include "engine/ffmpeg/ProgressReader.h"
#include "engine/plan/PauseCuts.h"
#include "engine/plan/PieceCheck.h"
#include "engine/plan/PieceNames.h"
#include "engine/plan/PiecePlan.h"
#include "engine/plan/SourceTitle.h"
#include "engine/process/ConsoleRunner.h"
#include "engine/process/ProcessControl.h"
#include "engine/process/WatchedConverter.h"
#include "engine/run/FilesAtOnce.h"
#include "engine/run/OutputFolderCheck.h"
#include "platform/FileSystem.h"
#include "platform/ProcessList.h"
#include "platform/StagingFolder.h"
#include "settings/TypedChoices.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

namespace sonvark::engine {

namespace {

constexpr const char* kAmrExtension = "amr";
// When Sonvark encodes the AMR pieces itself, the converter's decoding, cutting and resampling
// fill the first 30% of a file's progress and the encoding the rest: for an MP3 input the
// encoding takes a little over twice as long as the converter.
constexpr double kAmrConverterShare = 0.3;

// The pause search decodes the whole input once, before its pieces are made. Next to an
// encoding that is a small part of a file's time; next to pieces that only copy the input's
// packets it is most of it.
constexpr double kPauseSearchShareOfEncoding = 0.2;
constexpr double kPauseSearchShareOfCopying = 0.85;

// A file at least this long is searched for pauses in two halves at once when a second core is
// free for it: the search is mostly decoding, which one converter does on one core.
constexpr std::int64_t kHalvedSearchMilliseconds = 60'000;

constexpr const char* kNotKeptNote =
    "Converted to MP3: its audio cannot be kept as it is in a piece of its own kind (a video "
    "file, or a kind of file Sonvark cannot cut without re-encoding).";
constexpr const char* kNoPauseSearchNote =
    "The pauses could not be searched, so it was cut at fixed lengths.";

constexpr const char* kNoAmrEncoderReason =
    "AMR cannot be encoded: neither the converter nor this Sonvark has an AMR-NB encoder.";

// What the converter says when a piece received no audio at all.
constexpr std::string_view kEmptyOutput = "Output file is empty, nothing was encoded";

// What the converter says when it could not finish writing an output file.
constexpr std::string_view kWriteFailures[] = {"Error writing trailer of ", "Error closing file "};

// Whether the converter printed a line that begins with the text. A name it echoes never
// begins a line ("Input #0, wav, from '...'"), so a file named like the message does not count.
bool printedLine(const std::string& output, std::string_view start) {
    for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
        if (at == 0 || output[at - 1] == '\n' || output[at - 1] == '\r') {
            return true;
        }
    }
    return false;
}

double pauseSearchShare(const ConverterSettings& settings) {
    return keepsOriginalAudio(settings) ? kPauseSearchShareOfCopying : kPauseSearchShareOfEncoding;
}

std::string withSlash(const std::string& folder) {
    return folder.ends_with('/') ? folder : folder + "/";
}

} // namespace

ConverterLocation ConverterLocation::inProgramFolder(const std::string& programFolder) {
    return {converterPath(programFolder)};
}

// One file of the run, from its preparation to the end of its conversion. Each has its own
// runner, readers and working file, so that files converted side by side share nothing but
// the list and the output folder.
struct FileJob {
    // Which command of the file runs.
    enum class Phase {
        Probe,        // the input's duration is probed
        Decode,       // a FLAC input without a duration is decoded into the staging folder
        DecodedProbe, // the decoded copy's duration is probed
        EncoderList,  // the converter is asked whether it encodes AMR itself
        PauseSearch,  // the input's pauses are searched, to cut in them
        JoinHalves,   // a halved search's first half is over; its text waits for the second's
        Convert,      // the input is converted into pieces
        EncodeAmr,    // Sonvark encodes the converter's WAVE pieces into AMR pieces
    };

    FileJob(const platform::CodePage& codePage, const settings::OptionValues& options,
            std::string watchedPath)
        : watched{std::move(watchedPath)}, runner(codePage, watched), durationReader(totalSeconds),
          progressReader(options, totalSeconds) {}

    const std::string& input() const { return settings.input; }

    ConverterSettings settings;
    PieceLength pieceLength;
    Phase phase = Phase::Probe;
    std::int32_t totalSeconds = 0;
    WatchedConverter watched;
    ConsoleRunner runner;
    DurationReader durationReader;
    ProgressReader progressReader;
    // The pieces being written, and the pattern reserved for them while they are.
    std::optional<PieceCheck> pieces;
    // Where the file is cut, one converter command per piece; empty when its duration is not
    // known and one command cuts it as it goes.
    std::vector<PieceSpan> plan;
    size_t pieceIndex = 0;
    // How many pieces of the plan the running command writes, from pieceIndex on: one that
    // encodes, several that copy the input's audio.
    size_t pieceCount = 1;
    // The title its pieces are numbered under; nothing when they keep the source's tags.
    std::optional<std::string> title;
    // A pause search made in two halves side by side: the second half's own command, where it
    // starts in the input, when it is to be looked at next, and each half's text once it is
    // over. The halves are joined when both results are here, whichever ends first.
    std::unique_ptr<ConsoleRunner> secondHalf;
    std::int64_t secondHalfStart = 0;
    std::chrono::steady_clock::time_point secondHalfLook;
    std::optional<CommandResult> firstHalfResult;
    std::optional<CommandResult> secondHalfResult;
    // The file the running piece command writes, so that a piece without audio can go.
    std::string pieceOutput;
    // Set while Sonvark itself makes the AMR pieces from the converter's WAVE pieces; the
    // converter's result waits meanwhile, and a piece that could not be made fails the file.
    std::unique_ptr<AmrPieceEncoding> amr;
    std::optional<CommandResult> conversion;
    std::optional<std::string> amrFailure;
    std::string pieceFolder;
    std::string extension;
    // What the file's report adds to its outcome: that it was converted rather than kept, or
    // cut at fixed lengths after all.
    std::string note;
    // The share of the file's progress that the running command's progress fills, and where
    // it begins: the pause search and the pieces each fill their own part of the bar.
    double stageStart = 0;
    double stageShare = 1;
    double fraction = 0;
    std::chrono::steady_clock::time_point nextLook;
    bool commandOver = false; // a stop waits for this
};

// What a look at one file's command left.
enum class JobState {
    Going,       // a command of the file runs
    Done,        // the file is over and off the list
    StartFailed, // the converter could not be started; the run cannot go on
};

// A converter asked to end gets this long to do so before it is killed; with the time a kill
// takes, a stop is over well within a second.
constexpr auto kStopGrace = std::chrono::milliseconds(300);
constexpr int kStopLookMilliseconds = 10;

struct ConversionRun::State {
    State(RunView& runView, filelist::FileList& fileList,
          const settings::OptionValues& optionValues, const platform::CodePage& systemCodePage,
          RunFolders runFolders, ConverterLocation converterLocation)
        : view(runView), files(fileList), options(optionValues), codePage(systemCodePage),
          folders(std::move(runFolders)), converter(std::move(converterLocation)) {}

    enum class Phase {
        Idle,     // no run
        Running,  // files are converted
        Stopping, // the converters are asked to end; the run waits for them to be gone
    };

    bool parallel() const { return slots > 1; }
    RunStep step();
    RunStep stoppingStep();
    RunStep startFile(int index);
    RunStep afterStartFailure();
    int nextWaitingIndex() const;
    int freeWorkingSlot() const;
    JobState startCommand(FileJob& job, FileJob::Phase phase, CommandLine command);
    JobState handle(FileJob& job, CommandLook look);
    JobState commandOver(FileJob& job, const CommandResult& result);
    JobState startConversion(FileJob& job);
    JobState pauseSearchOver(FileJob& job, const CommandResult& result);
    bool startSecondHalf(FileJob& job, std::int64_t duration);
    void lookAtSecondHalf(FileJob& job);
    JobState joinHalves(FileJob& job);
    JobState startPieces(FileJob& job);
    JobState startPiece(FileJob& job);
    void decideAmrEncoding(const std::string& encoderList);
    JobState encodeAmrPieces(FileJob& job);
    void showFraction(FileJob& job, double fraction);
    JobState pieceOver(FileJob& job, const CommandResult& result);
    JobState conversionOver(FileJob& job, const CommandResult& result);
    void showProgress(FileJob& job, const Progress& shown);
    void showRunProgress();
    void protectInputs();
    void failFile(const std::string& input, std::string reason);
    void removeEntry(const std::string& input);
    void finishFile(FileJob& job, const CommandResult& result);
    void releasePieceName(FileJob& job);
    void beginStopping(RunReport::Ending ending);
    void finishStopping();
    void finishRun();
    void refuse(RunRefusal::Cause cause, std::string reason);
    void endRun(RunReport::Ending ending);

    RunView& view;
    filelist::FileList& files;
    const settings::OptionValues& options;
    const platform::CodePage& codePage;
    RunFolders folders;
    ConverterLocation converter;
    Phase phase = Phase::Idle;
    int slots = 1;
    std::vector<std::unique_ptr<FileJob>> jobs;
    // Who makes the AMR pieces of this run; decided at its first AMR file, by the converter's
    // list of encoders rather than by a conversion that fails.
    enum class AmrEncoding { Undecided, Converter, Sonvark, Nobody };
    AmrEncoding amrEncoding = AmrEncoding::Undecided;
    std::optional<PieceLength> pieceLength;
    PieceNames pieceNames;
    std::unordered_set<std::string> protectedInputs; // queue paths already given to pieceNames
    // Queue paths that failed in this run. They stay on the list for the next run to try again,
    // and this run does not take them up a second time.
    std::unordered_set<std::string> failedInputs;
    RunReport report;
    // The whole run's progress while several files run: the seconds of audio of the files
    // that are over, how many of them had a known duration, and the share shown last, which
    // the bar never goes back from.
    double finishedSeconds = 0;
    int finishedWithDuration = 0;
    double shownFraction = 0;
    bool runProgressShown = false;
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
        const std::string& path = files.at(i).queuePath;
        if (protectedInputs.insert(path).second) {
            pieceNames.protectInput(path);
        }
    }
}

// The first file of the list that no conversion of the run has taken up and that has not
// failed in this run; -1 when there is none. With one file at a time it is the first file
// after those that failed.
int ConversionRun::State::nextWaitingIndex() const {
    for (int i = 0; i < files.count(); ++i) {
        const std::string& path = files.at(i).queuePath;
        const bool taken = std::any_of(jobs.begin(), jobs.end(),
                                       [&](const auto& job) { return job->input() == path; });
        if (!taken && !failedInputs.contains(path)) {
            return i;
        }
    }
    return -1;
}

// The lowest working slot no conversion of the run uses; slot 0 works with tmp.wav as the
// run always did.
int ConversionRun::State::freeWorkingSlot() const {
    for (int slot = 0;; ++slot) {
        const bool used = std::any_of(jobs.begin(), jobs.end(), [&](const auto& job) {
            return job->settings.workingSlot == slot;
        });
        if (!used) {
            return slot;
        }
    }
}

// One step of a run that goes on: every conversion whose look is due is looked at, then a
// free place is given to the next waiting file, or the run ends when nothing is left.
RunStep ConversionRun::State::step() {
    const auto now = std::chrono::steady_clock::now();
    bool fileEnded = false;
    for (size_t i = 0; i < jobs.size();) {
        FileJob& job = *jobs[i];
        if (now < job.nextLook) {
            ++i;
            continue;
        }
        if (job.secondHalf) {
            lookAtSecondHalf(job);
        }
        const JobState state = job.phase == FileJob::Phase::EncodeAmr ? encodeAmrPieces(job)
                               : job.phase == FileJob::Phase::JoinHalves
                                   ? joinHalves(job)
                                   : handle(job, job.runner.tick());
        if (state == JobState::Going) {
            if (job.secondHalf) {
                job.nextLook = std::min(job.nextLook, job.secondHalfLook);
            }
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
        const int waiting = nextWaitingIndex();
        if (waiting >= 0) {
            return startFile(waiting);
        }
        if (jobs.empty()) {
            finishRun();
            return {};
        }
    }
    int wait = std::numeric_limits<int>::max();
    const auto later = std::chrono::steady_clock::now();
    for (const auto& job : jobs) {
        // Rounded up: a wait rounded down to 0 ms would make the caller come back at once and
        // spin through the last fraction of a millisecond before every look.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(job->nextLook - later).count();
        wait = std::min(wait, static_cast<int>(std::max<std::int64_t>(left, 0)));
    }
    return {true, wait};
}

// Takes up a waiting file of the list. A file that cannot be converted leaves the list with
// its reason; the next one follows at the next step.
RunStep ConversionRun::State::startFile(int index) {
    // Only a usable length replaces the last one: a split box changed to 0 during the run
    // must not make the converter write one piece per audio frame.
    const settings::ConversionChoices choices = view.currentChoices();
    const PieceLength next =
        pieceLength->next(choices.splitText, settings::unitAt(choices.unitIndex));
    if (next.seconds() >= 1) {
        pieceLength = next;
    }
    const filelist::FileEntry entry = files.at(index);
    // With one file at a time the runner waits for every converter started through the path,
    // a stale one of an earlier run too; side by side that would make each file wait for the
    // others, so each waits for its own converter alone.
    auto job =
        std::make_unique<FileJob>(codePage, options, parallel() ? "" : converter.programPath);
    job->settings = ConverterSettings{settings::typedChoices(choices),
                                      choices.outputFolder,
                                      folders.programFolder,
                                      folders.stagingFolder,
                                      entry.queuePath,
                                      {},
                                      freeWorkingSlot()};
    job->pieceLength = *pieceLength;
    protectInputs();

    // The output folder is made again for every file, since it may have been changed during
    // the run.
    if (const auto problem = prepareOutputFolder(choices.outputFolder, folders.stagingFolder)) {
        failFile(entry.queuePath, outputFolderProblemText(choices.outputFolder, *problem));
        return {true, 0};
    }
    // A pipe or a device would block the converter for ever or feed it without end.
    if (platform::pathExists(entry.queuePath) && !platform::isRegularFile(entry.queuePath)) {
        failFile(entry.queuePath, "Not a regular file.");
        return {true, 0};
    }

    if (!runProgressShown) {
        view.setProgressCaption("Preparing Files...");
    }
    view.fileStarted(entry);
    if (!runProgressShown) {
        view.setMovingBar(BarAnimation::On);
    }
    if (!parallel()) {
        endConverters(converter.programPath);
    }
    const std::string decoded = decodedWavePath(folders.stagingFolder, job->settings.workingSlot);
    if (platform::isExistingNonFolder(decoded)) {
        // A decoded file that stays is overwritten by the next decode, so its going is not
        // waited for.
        (void)platform::deleteFile(decoded);
    }

    // A FLAC file is probed itself; only when that gives no duration is it decoded whole into
    // the staging folder and the decoded copy probed, since a decode of a long FLAC file writes
    // gigabytes.
    FileJob& started = *job;
    jobs.push_back(std::move(job));
    started.durationReader.begin();
    const JobState state =
        startCommand(started, FileJob::Phase::Probe, probeCommand(started.settings));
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

JobState ConversionRun::State::startCommand(FileJob& job, FileJob::Phase next,
                                            CommandLine command) {
    command.arguments.front() = converter.programPath;
    job.phase = next;
    return handle(job, job.runner.start(command));
}

// Hands what one look gave to the reader of the file's running command, and goes on when the
// command is over.
JobState ConversionRun::State::handle(FileJob& job, CommandLook look) {
    if (!look.output.empty()) {
        if (job.phase == FileJob::Phase::Probe || job.phase == FileJob::Phase::DecodedProbe) {
            job.durationReader.read(look.output);
        } else if (job.phase == FileJob::Phase::Convert ||
                   job.phase == FileJob::Phase::PauseSearch) {
            if (const auto shown = job.progressReader.read(look.output)) {
                showProgress(job, *shown);
            }
        }
    }
    if (!look.result) {
        job.nextLook =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(look.nextLookMilliseconds);
        return JobState::Going;
    }
    if (look.result->outcome != CommandOutcome::Ended) {
        // The converter cannot be started; trying the same file again would only fail the same
        // way, so the run stops, the list stays as it is, and the front end is told why at
        // its end.
        if (!report.startFailure) {
            report.startFailure = *look.result;
        }
        return JobState::StartFailed;
    }
    return commandOver(job, *look.result);
}

JobState ConversionRun::State::commandOver(FileJob& job, const CommandResult& result) {
    switch (job.phase) {
    case FileJob::Phase::Probe:
        job.durationReader.finish();
        if (job.settings.audio.format == settings::Format::original) {
            if (const auto kept = keptAudio(result.output)) {
                job.settings.keptExtension = kept->extension;
                job.settings.keptCodec = kept->codec;
            } else {
                job.note = kNotKeptNote;
            }
        }
        if (job.totalSeconds != 0 || !isFlacInput(job.input())) {
            return startConversion(job);
        }
        if (!parallel()) {
            endConverters(converter.programPath);
        }
        return startCommand(job, FileJob::Phase::Decode, decodeCommand(job.settings));
    case FileJob::Phase::Decode:
        if (!parallel()) {
            endConverters(converter.programPath);
        }
        job.durationReader.begin();
        return startCommand(job, FileJob::Phase::DecodedProbe, decodedProbeCommand(job.settings));
    case FileJob::Phase::DecodedProbe:
        job.durationReader.finish();
        return startConversion(job);
    case FileJob::Phase::EncoderList:
        decideAmrEncoding(result.output);
        return startConversion(job);
    case FileJob::Phase::PauseSearch:
        return pauseSearchOver(job, result);
    case FileJob::Phase::Convert:
        return pieceOver(job, result);
    case FileJob::Phase::EncodeAmr:
    case FileJob::Phase::JoinHalves:
        break;
    }
    return JobState::Done;
}

JobState ConversionRun::State::startConversion(FileJob& job) {
    job.pieceFolder = withSlash(job.settings.outputFolder);
    job.extension = pieceExtension(job.settings);
    // AMR pieces that keep an AMR input's audio need no encoder at all.
    const bool encodesAmr = job.extension == kAmrExtension && !keepsOriginalAudio(job.settings);
    if (encodesAmr && amrEncoding == AmrEncoding::Undecided) {
        return startCommand(job, FileJob::Phase::EncoderList, encoderListCommand(job.settings));
    }
    if (encodesAmr && amrEncoding == AmrEncoding::Nobody) {
        failFile(job.input(), kNoAmrEncoderReason);
        return JobState::Done;
    }
    job.settings.pieceBaseName =
        pieceNames.choose(job.pieceFolder, getBaseName(job.input()), job.extension);
    pieceNames.reserve(job.pieceFolder, job.settings.pieceBaseName, job.extension);
    job.pieces.emplace(job.pieceFolder, job.settings.pieceBaseName, job.extension);
    if (encodesAmr && amrEncoding == AmrEncoding::Sonvark) {
        job.amr = std::make_unique<AmrPieceEncoding>(
            AmrPieceEncoding::waveFolderIn(folders.stagingFolder, job.settings.workingSlot),
            job.pieceFolder, job.settings.pieceBaseName);
        job.settings.amrWaveFolder = job.amr->waveFolder();
    }
    if (!runProgressShown) {
        view.setMovingBar(BarAnimation::Off);
    }
    job.plan = planPieces(job.durationReader.milliseconds().value_or(0), job.pieceLength.seconds());
    job.pieceIndex = 0;
    job.title.reset();
    job.stageStart = 0;
    job.stageShare = 1;
    if (job.plan.empty()) {
        job.progressReader.begin();
        return startCommand(job, FileJob::Phase::Convert,
                            conversionCommand(job.settings, job.pieceLength));
    }
    // A file of one piece has no cut to move.
    if (settings::isOn(options.cutInPause) && job.plan.size() > 1) {
        job.stageShare = pauseSearchShare(job.settings);
        job.progressReader.begin();
        const std::int64_t duration = job.durationReader.milliseconds().value_or(0);
        if (startSecondHalf(job, duration)) {
            // The bar follows the first half, which the whole search's share then spans.
            job.stageShare *=
                static_cast<double>(duration) / static_cast<double>(job.secondHalfStart);
            return startCommand(job, FileJob::Phase::PauseSearch,
                                pauseSearchCommand(job.settings, 0, job.secondHalfStart));
        }
        return startCommand(job, FileJob::Phase::PauseSearch, pauseSearchCommand(job.settings));
    }
    return startPieces(job);
}

// A long file is searched in two halves at once while no other file of the run needs the second
// core. The second half starts here; the first one is the file's own command. Nothing starts
// when the file is short, the core is taken or the converter cannot be started a second time.
bool ConversionRun::State::startSecondHalf(FileJob& job, std::int64_t duration) {
    if (parallel() || processorCores() < 2 || duration < kHalvedSearchMilliseconds) {
        return false;
    }
    job.secondHalfStart = duration / 2;
    CommandLine command = pauseSearchCommand(job.settings, job.secondHalfStart);
    command.arguments.front() = converter.programPath;
    job.secondHalf = std::make_unique<ConsoleRunner>(codePage, job.watched);
    const CommandLook look = job.secondHalf->start(command);
    job.secondHalfLook = std::chrono::steady_clock::now();
    if (look.result) {
        job.secondHalf.reset();
        job.secondHalfStart = 0;
        return false;
    }
    return true;
}

// One look at the second half's command; its text is kept for the end of the search.
void ConversionRun::State::lookAtSecondHalf(FileJob& job) {
    const auto now = std::chrono::steady_clock::now();
    if (now < job.secondHalfLook) {
        return;
    }
    CommandLook look = job.secondHalf->tick();
    if (look.result) {
        job.secondHalfResult = std::move(look.result);
        job.secondHalf.reset();
        return;
    }
    job.secondHalfLook = now + std::chrono::milliseconds(look.nextLookMilliseconds);
}

// The first half of a halved search is over and its text waits here until the second half's
// is in as well. Each half's command counts as running while any converter of the file runs,
// so by now the second half has ended too and what is left of its text is in its pipe; the
// file is looked at again when that pipe is, and nothing waits in between.
JobState ConversionRun::State::joinHalves(FileJob& job) {
    if (job.secondHalf) {
        job.nextLook = job.secondHalfLook;
        return JobState::Going;
    }
    const CommandResult first = job.firstHalfResult.value_or(CommandResult{});
    job.firstHalfResult.reset();
    return pauseSearchOver(job, first);
}

// The pause search is over: the cuts move into the pauses it found. A search that did not run
// through leaves the fixed cuts, and the file's report says so.
JobState ConversionRun::State::pauseSearchOver(FileJob& job, const CommandResult& result) {
    const std::int64_t duration = job.durationReader.milliseconds().value_or(0);
    std::optional<std::vector<Pause>> pauses;
    if (job.secondHalfStart > 0 && job.secondHalf) {
        // The second half still runs: the search is over when both halves are.
        job.firstHalfResult = result;
        job.phase = FileJob::Phase::JoinHalves;
        job.secondHalfLook = std::chrono::steady_clock::now();
        job.nextLook = job.secondHalfLook;
        return JobState::Going;
    }
    if (job.secondHalfStart > 0) {
        const CommandResult second = job.secondHalfResult.value_or(CommandResult{});
        job.secondHalfResult.reset();
        if (result.exitStatus == 0 && second.exitStatus == 0) {
            pauses = pausesIn(
                joinedSearch(readPauseSearch(result.output, job.secondHalfStart),
                             readPauseSearch(second.output, duration - job.secondHalfStart),
                             job.secondHalfStart, duration));
        }
        job.secondHalfStart = 0;
    } else if (result.exitStatus == 0) {
        pauses = pausesIn(readPauseSearch(result.output, duration));
    }
    if (pauses) {
        job.plan = planPiecesInPauses(duration, job.pieceLength.seconds(), *pauses,
                                      settings::usablePauseWindow(options.pauseWindowSeconds));
    } else {
        job.note = job.note.empty() ? kNoPauseSearchNote : job.note + " " + kNoPauseSearchNote;
    }
    job.stageStart = pauseSearchShare(job.settings);
    job.stageShare = 1 - job.stageStart;
    return startPieces(job);
}

// The pieces of the plan follow one another, numbered in their tags when they carry tags.
JobState ConversionRun::State::startPieces(FileJob& job) {
    job.pieceIndex = 0;
    if (settings::isOn(options.numberPieces) && formatCarriesTags(job.settings)) {
        job.title = sourceTitle(job.input());
    }
    return startPiece(job);
}

// Encodes the file's current piece of the plan on its own, so that its header is its own.
// Pieces that keep the input's audio are copied many at once, each still a file of its own.
JobState ConversionRun::State::startPiece(FileJob& job) {
    const PieceSpan& piece = job.plan[job.pieceIndex];
    const int index = static_cast<int>(job.pieceIndex);
    if (keepsOriginalAudio(job.settings)) {
        CopiedPieces copied =
            copiedPiecesCommand(job.settings, job.plan, job.pieceIndex, job.title);
        job.pieceCount = copied.count;
        const PieceSpan& last = job.plan[job.pieceIndex + copied.count - 1];
        std::optional<std::int32_t> spanSeconds;
        if (last.lengthMilliseconds) {
            spanSeconds = static_cast<std::int32_t>(
                (last.startMilliseconds + *last.lengthMilliseconds - piece.startMilliseconds) /
                1000);
        }
        job.progressReader.begin(static_cast<std::int32_t>(piece.startMilliseconds / 1000),
                                 spanSeconds);
        job.pieceOutput.clear();
        return startCommand(job, FileJob::Phase::Convert, std::move(copied.command));
    }
    job.pieceCount = 1;
    std::optional<PieceTags> tags;
    if (job.title) {
        tags = numberedTags(*job.title, index + 1, static_cast<int>(job.plan.size()));
    }
    std::optional<std::int32_t> lengthSeconds;
    if (piece.lengthMilliseconds) {
        lengthSeconds = static_cast<std::int32_t>(*piece.lengthMilliseconds / 1000);
    }
    job.progressReader.begin(static_cast<std::int32_t>(piece.startMilliseconds / 1000),
                             lengthSeconds);
    CommandLine command = pieceCommand(job.settings, piece, index, tags);
    job.pieceOutput = command.arguments.back();
    return startCommand(job, FileJob::Phase::Convert, std::move(command));
}

// Without an AMR encoder of its own the converter writes WAVE pieces that Sonvark encodes; when
// this build has no encoder either, the user is told once, at the first AMR file of the run.
void ConversionRun::State::decideAmrEncoding(const std::string& encoderList) {
    if (amrEncoding != AmrEncoding::Undecided) {
        return; // another file side by side asked first
    }
    if (listsAmrNbEncoder(encoderList)) {
        amrEncoding = AmrEncoding::Converter;
    } else if (AmrNbEncoder::available()) {
        amrEncoding = AmrEncoding::Sonvark;
    } else {
        amrEncoding = AmrEncoding::Nobody;
        view.amrEncoderMissing();
    }
}

// One step of Sonvark's own AMR encoding of a file's pieces; the file is finished when its
// last piece is made.
JobState ConversionRun::State::encodeAmrPieces(FileJob& job) {
    const AmrPiecesStep step = job.amr->step();
    showFraction(job, kAmrConverterShare + (1 - kAmrConverterShare) * step.fraction);
    if (!step.finished) {
        job.nextLook = std::chrono::steady_clock::now();
        return JobState::Going;
    }
    job.amrFailure = step.failure;
    job.amr.reset();
    finishFile(job, *job.conversion);
    return JobState::Done;
}

// A conversion command is over: the next piece follows, or the file is done. A piece that
// failed ends the file, since the next ones would most likely fail the same way (a full disk,
// an unreadable input) and its reason is the one to report.
JobState ConversionRun::State::pieceOver(FileJob& job, const CommandResult& given) {
    CommandResult result = given;
    // The converter ends with status 0 even when it could not finish writing its one output
    // file (a full disk); its own error lines are then the only sign, and the piece is cut
    // short.
    if (!job.plan.empty() && result.exitStatus == 0 &&
        std::any_of(std::begin(kWriteFailures), std::end(kWriteFailures),
                    [&](std::string_view line) { return printedLine(result.output, line); })) {
        result.exitStatus = 1;
    }
    // A duration that the converter estimated too long puts a piece past the end of the audio;
    // the converter then writes a file that holds no sound, which no player can read, and every
    // later piece would be the same.
    if (!job.plan.empty() && result.exitStatus == 0 && printedLine(result.output, kEmptyOutput)) {
        (void)platform::deleteFile(job.pieceOutput);
        return conversionOver(job, result);
    }
    // Copied pieces are told apart by how far the input reached; those past its end go.
    if (keepsOriginalAudio(job.settings) && result.exitStatus == 0) {
        if (const auto unreached =
                firstPieceNotReached(result.output, job.plan, job.pieceIndex, job.pieceCount)) {
            for (size_t index = *unreached; index < job.pieceIndex + job.pieceCount; ++index) {
                (void)platform::deleteFile(piecePath(job.settings, static_cast<int>(index)));
            }
            return conversionOver(job, result);
        }
    }
    const bool more = job.pieceIndex + job.pieceCount < job.plan.size();
    if (more && result.exitStatus == 0) {
        job.pieceIndex += job.pieceCount;
        return startPiece(job);
    }
    if (result.exitStatus != 0 && job.amr && !job.plan.empty()) {
        // The failed piece is cut short; only the finished ones become AMR pieces.
        (void)platform::deleteFile(job.pieceOutput);
    }
    return conversionOver(job, result);
}

// The converter's part of a file is over. Its AMR pieces, when Sonvark makes them, follow in
// steps of their own; otherwise the file is done.
JobState ConversionRun::State::conversionOver(FileJob& job, const CommandResult& result) {
    if (!job.amr) {
        finishFile(job, result);
        return JobState::Done;
    }
    if (const auto shown = job.progressReader.finish()) {
        showProgress(job, *shown);
    }
    job.amr->collect();
    job.conversion = result;
    job.phase = FileJob::Phase::EncodeAmr;
    job.nextLook = std::chrono::steady_clock::now();
    return JobState::Going;
}

// One file's progress. A single file shows it on the bar, as the run always did; files side
// by side mark their rows, and the bar shows the whole run.
void ConversionRun::State::showProgress(FileJob& job, const Progress& shown) {
    double fraction = job.stageStart + job.stageShare * shown.fraction;
    if (job.phase == FileJob::Phase::PauseSearch) {
        // The converter's times are read in whole seconds, so the first half of a search may
        // seem to run a little past its end; the pieces' share of the bar is theirs.
        fraction = std::min(fraction, pauseSearchShare(job.settings));
    }
    if (job.amr) {
        // The converter's part of a file whose AMR pieces Sonvark makes is only its first share.
        showFraction(job, fraction * kAmrConverterShare);
        return;
    }
    if (job.stageShare != 1) {
        showFraction(job, fraction);
        return;
    }
    if (!parallel()) {
        view.progress(shown.fraction, shown.caption);
        return;
    }
    job.fraction = shown.fraction;
    view.fileProgress(job.input(), shown.fraction);
    showRunProgress();
}

// A file's progress worked out here rather than read from the converter.
void ConversionRun::State::showFraction(FileJob& job, double fraction) {
    if (!parallel()) {
        view.progress(fraction, progressCaption(fraction * 100));
        return;
    }
    job.fraction = fraction;
    view.fileProgress(job.input(), fraction);
    showRunProgress();
}

// The whole run's progress: the seconds of audio done over the seconds of all files of the
// run. Files whose duration is not known yet (still waiting, or being probed) count with the
// mean duration of those known, and the bar never goes back, so that a long file found late
// holds the bar rather than pulling it back.
void ConversionRun::State::showRunProgress() {
    double done = finishedSeconds;
    double known = finishedSeconds;
    int knownCount = finishedWithDuration;
    int unknownCount = 0;
    for (const auto& job : jobs) {
        if (job->totalSeconds > 0) {
            done += std::clamp(job->fraction, 0.0, 1.0) * job->totalSeconds;
            known += job->totalSeconds;
            ++knownCount;
        } else {
            ++unknownCount;
        }
    }
    for (int i = 0; i < files.count(); ++i) {
        const std::string& path = files.at(i).queuePath;
        if (!failedInputs.contains(path) &&
            std::none_of(jobs.begin(), jobs.end(),
                         [&](const auto& job) { return job->input() == path; })) {
            ++unknownCount;
        }
    }
    if (knownCount == 0 || known <= 0) {
        return;
    }
    const double total = known + unknownCount * (known / knownCount);
    shownFraction = std::max(shownFraction, std::min(done / total, 1.0));
    if (!runProgressShown) {
        runProgressShown = true;
        view.setMovingBar(BarAnimation::Off);
    }
    view.progress(shownFraction, progressCaption(shownFraction * 100.0));
}

// A file that failed stays on the list, so that the user can try it again with the next run.
void ConversionRun::State::failFile(const std::string& input, std::string reason) {
    report.failed.push_back({input, reason});
    failedInputs.insert(input);
    view.fileFinished({FileOutcome::Kind::Failed, input, std::move(reason), {}});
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

void ConversionRun::State::releasePieceName(FileJob& job) {
    if (job.pieces) {
        pieceNames.release(job.pieceFolder, job.settings.pieceBaseName, job.extension);
    }
}

// CommandOver of the conversion: the file is done, whether it succeeded or not.
void ConversionRun::State::finishFile(FileJob& job, const CommandResult& result) {
    if (const auto shown = job.progressReader.finish()) {
        showProgress(job, *shown);
    }

    const std::optional<int>& status = result.exitStatus;
    std::vector<std::string> written;
    if (job.pieces) {
        written = job.pieces->writtenPieces();
    }
    pieceNames.protectPieces(written);
    releasePieceName(job);
    // A converter that failed was writing its last piece when it stopped (a full disk, a
    // folder that went away), so that piece is cut short and is not counted. When the pieces
    // are encoded one by one, that is the piece of the failed command, which may not even have
    // been created.
    if (status != 0 && !job.plan.empty()) {
        for (size_t index = job.pieceIndex; index < job.pieceIndex + job.pieceCount; ++index) {
            std::erase(written, piecePath(job.settings, static_cast<int>(index)));
        }
    } else if (status != 0 && !written.empty()) {
        written.pop_back();
    }
    report.pieces.insert(report.pieces.end(), written.begin(), written.end());
    FileOutcome outcome{FileOutcome::Kind::Converted, job.input(), {}, written, job.note};
    if (status == 0 && !written.empty() && !job.amrFailure) {
        ++report.converted;
        if (!job.note.empty()) {
            report.notes.push_back({job.input(), job.note});
        }
    } else {
        outcome.note.clear();
        // A converter that ended well has printed no error, so its last line would not say
        // why nothing was written.
        std::string reason;
        if (job.amrFailure) {
            reason = *job.amrFailure;
        } else if (!status) {
            reason = "The converter was ended before it finished.";
        } else if (*status == 0) {
            reason = "The converter wrote no piece.";
        } else {
            reason = lastErrorLine(result.output);
            if (reason.empty()) {
                reason = "The converter ended with exit status " + std::to_string(*status) + ".";
            }
        }
        report.failed.push_back({job.input(), reason});
        failedInputs.insert(job.input());
        outcome.kind = FileOutcome::Kind::Failed;
        outcome.reason = std::move(reason);
    }
    view.fileFinished(outcome);

    // A converted file leaves the list; a failed one stays for the next run to try again.
    if (outcome.kind == FileOutcome::Kind::Converted) {
        removeEntry(job.input());
    }
    // A decoded file that stays is overwritten by the next decode and removed when the window
    // closes, so the run goes on either way.
    (void)platform::deleteFile(decodedWavePath(folders.stagingFolder, job.settings.workingSlot));
    if (parallel()) {
        if (job.totalSeconds > 0) {
            finishedSeconds += job.totalSeconds;
            ++finishedWithDuration;
        }
        job.totalSeconds = 0;
        showRunProgress();
    }
    job.totalSeconds = 0;
}

// Asks every converter of the run to end. The steps that follow wait for them, and kill
// those that are still there after a short while.
void ConversionRun::State::beginStopping(RunReport::Ending ending) {
    phase = Phase::Stopping;
    stopEnding = ending;
    stopAsked = std::chrono::steady_clock::now();
    killSent = false;
    askConvertersToEnd(converter.programPath);
}

RunStep ConversionRun::State::stoppingStep() {
    bool lookAgainAtOnce = false;
    for (const auto& job : jobs) {
        // A file whose AMR pieces Sonvark is making, or whose search waits only for its second
        // half, has no converter of its own left to wait for.
        if (job->phase == FileJob::Phase::EncodeAmr || job->phase == FileJob::Phase::JoinHalves) {
            job->commandOver = true;
        }
        // The second half of a pause search is waited for like any converter, so that it is
        // reaped.
        if (job->secondHalf) {
            lookAtSecondHalf(*job);
            if (job->secondHalf && job->secondHalfLook <= std::chrono::steady_clock::now()) {
                lookAgainAtOnce = true;
            }
        }
        if (job->commandOver) {
            continue;
        }
        // The output is of no use any more; the look only tells when the command is over.
        const CommandLook look = job->runner.tick();
        if (look.result) {
            job->commandOver = true;
        } else if (look.nextLookMilliseconds == 0) {
            lookAgainAtOnce = true;
        }
    }
    const bool allOver = std::all_of(jobs.begin(), jobs.end(), [](const auto& job) {
        return job->commandOver && !job->secondHalf;
    });
    if (allOver && !platform::isProgramRunning(converter.programPath)) {
        finishStopping();
        return {};
    }
    if (!killSent && std::chrono::steady_clock::now() - stopAsked >= kStopGrace) {
        // A converter that ignores the request, or is busy beyond it, is not waited for.
        endConverters(converter.programPath);
        killSent = true;
    }
    return {true, lookAgainAtOnce ? 0 : kStopLookMilliseconds};
}

// Every converter of the run is gone: nothing writes any more. The pieces of the files that
// were not finished are incomplete and are deleted, and only those: each file's piece check
// knows which pieces its own conversion wrote. The files stay on the list.
void ConversionRun::State::finishStopping() {
    for (const auto& job : jobs) {
        // The AMR encoding goes first: it removes its unfinished piece and the WAVE pieces.
        job->amr.reset();
        if (job->pieces) {
            for (const std::string& piece : job->pieces->writtenPieces()) {
                (void)platform::deleteFile(piece);
            }
        }
        releasePieceName(*job);
        (void)platform::deleteFile(
            decodedWavePath(folders.stagingFolder, job->settings.workingSlot));
        report.stopped.push_back(job->input());
    }
    jobs.clear();
    // The files that failed before the stop are told of as after any run; the stopped ones
    // have not failed and are not among them.
    endRun(stopEnding);
}

// Every file of the list has been tried: the front end opens the output folder and plays the
// reminder sound as the run ends.
void ConversionRun::State::finishRun() {
    endRun(RunReport::Ending::Finished);
}

// The run starts nothing; the front end tells the user why.
void ConversionRun::State::refuse(RunRefusal::Cause cause, std::string reason) {
    report.refusal = RunRefusal{cause, std::move(reason)};
    endRun(RunReport::Ending::Refused);
}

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
    : state_(std::make_unique<State>(view, files, options, codePage, std::move(folders),
                                     std::move(converter))) {}

ConversionRun::~ConversionRun() = default;

StartResult ConversionRun::start() {
    return startCommand(state_->view, state_->files);
}

RunStep ConversionRun::begin() {
    State& s = *state_;
    if (s.phase != State::Phase::Idle) {
        return {};
    }
    s.report = RunReport{};
    s.jobs.clear();
    s.pieceNames.clear();
    s.protectedInputs.clear();
    s.failedInputs.clear();
    s.amrEncoding = State::AmrEncoding::Undecided;
    s.finishedSeconds = 0;
    s.finishedWithDuration = 0;
    s.shownFraction = 0;
    s.runProgressShown = false;

    // The length is checked again: the split box may have changed since the click.
    s.pieceLength = usablePieceLength(s.view.currentChoices());
    if (!s.pieceLength) {
        s.refuse(RunRefusal::Cause::PieceLength, pieceLengthRefusalText(s.view.currentChoices()));
        return {};
    }

    const std::string outputFolder = s.view.currentChoices().outputFolder;
    if (const auto problem = prepareOutputFolder(outputFolder, s.folders.stagingFolder)) {
        s.refuse(RunRefusal::Cause::OutputFolder,
                 outputFolderProblemText(outputFolder, *problem) + " Nothing was converted.");
        return {};
    }
    if (platform::prepareStagingFolder(s.folders.stagingFolder) == platform::StagingState::Unsafe) {
        s.refuse(RunRefusal::Cause::StagingFolder,
                 "Sonvark's working folder " + s.folders.stagingFolder +
                     " cannot be used safely: it is a link, or not yours alone. "
                     "Nothing was converted.");
        return {};
    }
    s.slots = usableFilesAtOnce(s.options.filesAtOnce, processorCores());
    if (s.parallel()) {
        // Side by side no file ends the converters before it starts, since that would end
        // the others; a stale converter of an earlier run is ended once, here.
        endConverters(s.converter.programPath);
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
    return state_->jobs.empty() ? 0 : state_->jobs.front()->totalSeconds;
}

const RunReport& ConversionRun::lastReport() const {
    return state_->report;
}

} // namespace sonvark::engine
