#include "engine/ConversionRun.h"

#include "base/GetFile.h"
#include "engine/AmrNbEncoder.h"
#include "engine/AmrPieceEncoding.h"
#include "engine/ConverterCommands.h"
#include "engine/DOSOutputs.h"
#include "engine/DurationReader.h"
#include "engine/EncoderList.h"
#include "engine/LastErrorLine.h"
#include "engine/OutputFolderCheck.h"
#include "engine/PieceCheck.h"
#include "engine/PieceNames.h"
#include "engine/ProcessControl.h"
#include "engine/ProgressCaption.h"
#include "engine/ProgressReader.h"
#include "engine/WatchedConverter.h"
#include "platform/FileSystem.h"
#include "platform/StagingFolder.h"

#include <chrono>
#include <optional>
#include <thread>
#include <unordered_set>

namespace sonvark::engine {

namespace {

constexpr const char* kReportTitle = "Sonvark";

constexpr const char* kAmrExtension = "amr";
// When Sonvark encodes the AMR pieces itself, the converter's decoding, cutting and resampling
// fill the first 30% of the bar and the encoding the rest: for an MP3 input the encoding takes
// a little over twice as long as the converter.
constexpr double kAmrConverterShare = 0.3;

constexpr const char* kNoAmrEncoderMessage =
    "AMR cannot be encoded: the converter has no AMR-NB encoder, and this Sonvark was built "
    "without the AMR encoder library (opencore-amrnb). Files to be converted to AMR will fail; "
    "choose another format, or install libopencore-amrnb-dev and build Sonvark again.";
constexpr const char* kNoAmrEncoderReason =
    "AMR cannot be encoded: neither the converter nor this Sonvark has an AMR-NB encoder.";

std::string withSlash(const std::string& folder) {
    return folder.ends_with('/') ? folder : folder + "/";
}

} // namespace

ConverterLocation ConverterLocation::inProgramFolder(const std::string& programFolder) {
    return {converterPath(programFolder)};
}

// The file being converted, from its preparation to the end of its conversion.
struct CurrentFile {
    std::string input;
    std::optional<PieceCheck> pieces;
    // Set while Sonvark itself makes the AMR pieces from the converter's WAVE pieces; the
    // converter's result waits meanwhile, and a piece that could not be made fails the file.
    std::unique_ptr<AmrPieceEncoding> amr = nullptr;
    std::optional<CommandResult> conversion = std::nullopt;
    std::optional<std::string> amrFailure = std::nullopt;
};

struct ConversionRun::State {
    State(Host& host, RunView& view, filelist::FileList& files,
          const settings::OptionValues& options, const platform::CodePage& codePage,
          RunFolders folders, ConverterLocation converter)
        : host(host), view(view), files(files), options(options), folders(std::move(folders)),
          converter(std::move(converter)), watched{this->converter.programPath},
          runner(codePage, watched), durationReader(totalSeconds),
          progressReader(options, totalSeconds) {}

    // Which command of the current file runs, or what comes next when none does.
    enum class Phase {
        Idle,         // no run
        NextFile,     // the head of the list is to be prepared, or the run to be finished
        Probe,        // the input's duration is probed
        Decode,       // a FLAC input without a duration is decoded into the staging folder
        DecodedProbe, // the decoded copy's duration is probed
        EncoderList,  // the converter is asked whether it encodes AMR itself
        Convert,      // the input is converted into pieces
        EncodeAmr,    // Sonvark encodes the converter's WAVE pieces into AMR pieces
    };

    // Who makes the AMR pieces of this run; decided at its first AMR file, by the converter's
    // list of encoders rather than by a conversion that fails.
    enum class AmrEncoding { Undecided, Converter, Sonvark, Nobody };

    RunStep nextFile();
    bool prepareHead();
    RunStep startCommand(Phase phase, CommandLine command);
    RunStep handle(CommandLook look);
    RunStep commandOver(const CommandResult& result);
    RunStep startConversion();
    void decideAmrEncoding(const std::string& encoderList);
    RunStep encodeAmrPieces();
    void showProgress(const Progress& shown);
    void protectInputs();
    void failHead(const std::string& input, std::string reason);
    void removeHead(const std::string& input);
    void finishFile(const CommandResult& result);
    void finishRun();
    void endRun(RunReport::Ending ending);

    Host& host;
    RunView& view;
    filelist::FileList& files;
    const settings::OptionValues& options;
    RunFolders folders;
    ConverterLocation converter;
    WatchedConverter watched;
    DOSOutputs runner;
    std::int32_t totalSeconds = 0;
    DurationReader durationReader;
    ProgressReader progressReader;
    Phase phase = Phase::Idle;
    AmrEncoding amrEncoding = AmrEncoding::Undecided;
    std::optional<PieceLength> pieceLength;
    ConverterSettings fileSettings;
    CurrentFile current;
    PieceNames pieceNames;
    std::unordered_set<std::string> protectedInputs; // queue paths already given to pieceNames
    RunReport report;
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

// Takes up the head of the list, or ends the run when the list is empty.
RunStep ConversionRun::State::nextFile() {
    if (files.empty()) {
        finishRun();
        return {};
    }
    // Only a usable length replaces the last one: a split box changed to 0 during the run
    // must not make the converter write one piece per audio frame.
    const settings::ConversionChoices choices = view.currentChoices();
    const PieceLength next = pieceLength->next(choices.splitText, choices.unitIndex);
    if (next.seconds() >= 1) {
        pieceLength = next;
    }
    if (!prepareHead()) {
        // The head is off the list with its reason; the next one follows at the next step.
        return {true, 0};
    }
    // A FLAC file is probed itself; only when that gives no duration is it decoded whole into
    // the staging folder and the decoded copy probed, since a decode of a long FLAC file writes
    // gigabytes.
    durationReader.begin();
    return startCommand(Phase::Probe, probeCommand(fileSettings));
}

// Checks the head of the list and announces it. False when it cannot be converted; it is then
// off the list, with its reason in the report.
bool ConversionRun::State::prepareHead() {
    const settings::ConversionChoices choices = view.currentChoices();
    fileSettings = ConverterSettings{
        choices, folders.programFolder, folders.stagingFolder, files.at(0).queuePath, {}};
    current = CurrentFile{fileSettings.input, std::nullopt};
    protectInputs();

    // The output folder is made again for every file, since it may have been changed during
    // the run.
    if (const auto problem = prepareOutputFolder(choices.outputFolder, folders.stagingFolder)) {
        failHead(fileSettings.input, outputFolderProblemText(choices.outputFolder, *problem));
        return false;
    }
    // A pipe or a device would block the converter for ever or feed it without end.
    if (platform::pathExists(fileSettings.input) && !platform::isRegularFile(fileSettings.input)) {
        failHead(fileSettings.input, "Not a regular file.");
        return false;
    }

    view.setProgressCaption("Preparing Files...");
    view.fileStarted(files.at(0));
    view.setMovingBar(BarAnimation::On);
    endConverters(converter.programPath);
    const std::string decoded = decodedWavePath(folders.stagingFolder);
    if (platform::isExistingNonFolder(decoded)) {
        // A decoded file that stays is overwritten by the next decode, so its going is not
        // waited for.
        (void)platform::deleteFile(decoded);
    }
    return true;
}

RunStep ConversionRun::State::startCommand(Phase next, CommandLine command) {
    command.arguments.front() = converter.programPath;
    watched.programPath = converter.programPath;
    phase = next;
    return handle(runner.start(command));
}

// Hands what one look gave to the reader of the running command, and goes on when the command
// is over.
RunStep ConversionRun::State::handle(CommandLook look) {
    if (!look.output.empty()) {
        if (phase == Phase::Probe || phase == Phase::DecodedProbe) {
            durationReader.read(look.output);
        } else if (phase == Phase::Convert) {
            if (const auto shown = progressReader.read(look.output)) {
                showProgress(*shown);
            }
        }
    }
    if (!look.result) {
        return {true, look.nextLookMilliseconds};
    }
    if (const auto message = startFailureMessage(*look.result)) {
        // The converter cannot be started; trying the same file again would only repeat the
        // message, so the run stops and the list stays as it is.
        host.showMessage(message->text, message->title, message->icon);
        endRun(RunReport::Ending::Stopped);
        return {};
    }
    return commandOver(*look.result);
}

RunStep ConversionRun::State::commandOver(const CommandResult& result) {
    switch (phase) {
    case Phase::Probe:
        durationReader.finish();
        if (totalSeconds != 0 || !isFlacInput(fileSettings.input)) {
            return startConversion();
        }
        endConverters(converter.programPath);
        return startCommand(Phase::Decode, decodeCommand(fileSettings));
    case Phase::Decode:
        endConverters(converter.programPath);
        durationReader.begin();
        return startCommand(Phase::DecodedProbe, decodedProbeCommand(fileSettings));
    case Phase::DecodedProbe:
        durationReader.finish();
        return startConversion();
    case Phase::EncoderList:
        decideAmrEncoding(result.output);
        return startConversion();
    case Phase::Convert:
        if (current.amr) {
            if (const auto shown = progressReader.finish()) {
                showProgress(*shown);
            }
            current.amr->collect();
            current.conversion = result;
            phase = Phase::EncodeAmr;
            return {true, 0};
        }
        finishFile(result);
        phase = Phase::NextFile;
        return {true, 0};
    case Phase::EncodeAmr:
    case Phase::Idle:
    case Phase::NextFile:
        break;
    }
    return {phase != Phase::Idle, 0};
}

RunStep ConversionRun::State::startConversion() {
    const settings::ConversionChoices& choices = fileSettings.choices;
    const std::string folder = withSlash(choices.outputFolder);
    const std::string extension = pieceExtension(choices);
    if (extension == kAmrExtension && amrEncoding == AmrEncoding::Undecided) {
        return startCommand(Phase::EncoderList, encoderListCommand(fileSettings));
    }
    if (extension == kAmrExtension && amrEncoding == AmrEncoding::Nobody) {
        view.setMovingBar(BarAnimation::Off);
        failHead(fileSettings.input, kNoAmrEncoderReason);
        totalSeconds = 0;
        phase = Phase::NextFile;
        return {true, 0};
    }
    fileSettings.pieceBaseName =
        pieceNames.choose(folder, getBaseName(fileSettings.input), extension);
    current.pieces.emplace(folder, fileSettings.pieceBaseName, extension);
    if (extension == kAmrExtension && amrEncoding == AmrEncoding::Sonvark) {
        current.amr = std::make_unique<AmrPieceEncoding>(
            AmrPieceEncoding::waveFolderIn(folders.stagingFolder), folder,
            fileSettings.pieceBaseName);
        fileSettings.amrWaveFolder = current.amr->waveFolder();
    }
    const CommandLine conversion = conversionCommand(fileSettings, *pieceLength);
    progressReader.begin();
    view.setMovingBar(BarAnimation::Off);
    return startCommand(Phase::Convert, conversion);
}

// Without an AMR encoder of its own the converter writes WAVE pieces that Sonvark encodes; when
// this build has no encoder either, the user is told once, at the first AMR file of the run.
void ConversionRun::State::decideAmrEncoding(const std::string& encoderList) {
    if (listsAmrNbEncoder(encoderList)) {
        amrEncoding = AmrEncoding::Converter;
    } else if (AmrNbEncoder::available()) {
        amrEncoding = AmrEncoding::Sonvark;
    } else {
        amrEncoding = AmrEncoding::Nobody;
        host.showMessage(kNoAmrEncoderMessage, kReportTitle, MessageIcon::Exclamation);
    }
}

// One step of Sonvark's own AMR encoding; the file is finished when its last piece is made.
RunStep ConversionRun::State::encodeAmrPieces() {
    const AmrPiecesStep step = current.amr->step();
    const double fraction = kAmrConverterShare + (1 - kAmrConverterShare) * step.fraction;
    view.progress(fraction, progressCaption(fraction * 100));
    if (!step.finished) {
        return {true, 0};
    }
    current.amrFailure = step.failure;
    current.amr.reset();
    finishFile(*current.conversion);
    phase = Phase::NextFile;
    return {true, 0};
}

void ConversionRun::State::showProgress(const Progress& shown) {
    if (!current.amr) {
        view.progress(shown.fraction, shown.caption);
        return;
    }
    const double fraction = shown.fraction * kAmrConverterShare;
    view.progress(fraction, progressCaption(fraction * 100));
}

void ConversionRun::State::failHead(const std::string& input, std::string reason) {
    report.failed.push_back({input, reason});
    view.fileFinished({FileOutcome::Kind::Failed, input, std::move(reason), {}});
    removeHead(input);
}

// The list view stays usable during a run, so the file may have been removed from the list
// meanwhile; then the new head has not been converted yet and must stay.
void ConversionRun::State::removeHead(const std::string& input) {
    if (!files.empty() && files.at(0).queuePath == input) {
        files.removeAt(0);
    }
}

// CommandOver of the conversion: the file is done, whether it succeeded or not.
void ConversionRun::State::finishFile(const CommandResult& result) {
    if (const auto shown = progressReader.finish()) {
        showProgress(*shown);
    }

    const std::optional<int>& status = result.exitStatus;
    std::vector<std::string> written;
    if (current.pieces) {
        written = current.pieces->writtenPieces();
    }
    pieceNames.protectPieces(written);
    // A converter that failed was writing its last piece when it stopped (a full disk, a
    // folder that went away), so that piece is cut short and is not counted.
    if (status != 0 && !written.empty()) {
        written.pop_back();
    }
    report.pieces.insert(report.pieces.end(), written.begin(), written.end());
    FileOutcome outcome{FileOutcome::Kind::Converted, current.input, {}, written};
    if (status == 0 && !written.empty() && !current.amrFailure) {
        ++report.converted;
    } else {
        // A converter that ended well has printed no error, so its last line would not say
        // why nothing was written.
        std::string reason;
        if (current.amrFailure) {
            reason = *current.amrFailure;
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
        report.failed.push_back({current.input, reason});
        outcome.kind = FileOutcome::Kind::Failed;
        outcome.reason = std::move(reason);
    }
    view.fileFinished(outcome);

    removeHead(current.input);
    // A decoded file that stays is overwritten by the next decode and removed when the window
    // closes, so the run goes on either way.
    (void)platform::deleteFile(decodedWavePath(folders.stagingFolder));
    totalSeconds = 0;
}

// The list has been worked through.
void ConversionRun::State::finishRun() {
    host.openInShell(view.currentChoices().outputFolder);
    if (options.soundReminder == settings::kSoundReminderOn) {
        host.playSound(folders.programFolder + "/sound.wav");
    }
    endRun(RunReport::Ending::Finished);
    if (!report.failed.empty()) {
        host.showMessage(failureMessage(report), kReportTitle, MessageIcon::Exclamation);
    }
}

void ConversionRun::State::endRun(RunReport::Ending ending) {
    report.ending = ending;
    // Only pieces that are really there at the end are reported: something outside the run
    // may have removed one meanwhile.
    std::erase_if(report.pieces,
                  [](const std::string& piece) { return !platform::isExistingNonFolder(piece); });
    phase = Phase::Idle;
    view.setMovingBar(BarAnimation::Off);
    view.setCommands(Commands::Enabled);
    view.runFinished(report);
    view.progress(0.0,
                  ending == RunReport::Ending::Finished ? finishedCaption(report) : "Stopped.");
}

ConversionRun::ConversionRun(Host& host, RunView& view, filelist::FileList& files,
                             const settings::OptionValues& options,
                             const platform::CodePage& codePage, RunFolders folders,
                             ConverterLocation converter)
    : state_(std::make_unique<State>(host, view, files, options, codePage, std::move(folders),
                                     std::move(converter))) {}

ConversionRun::~ConversionRun() = default;

StartResult ConversionRun::start() {
    return startCommand(state_->host, state_->view, state_->files);
}

RunStep ConversionRun::begin() {
    State& s = *state_;
    if (s.phase != State::Phase::Idle) {
        return {};
    }
    s.report = RunReport{};
    s.totalSeconds = 0;
    s.pieceNames.clear();
    s.protectedInputs.clear();
    s.amrEncoding = State::AmrEncoding::Undecided;

    // The length is checked again: the split box may have changed since the click.
    s.pieceLength = usablePieceLength(s.view.currentChoices());
    if (!s.pieceLength) {
        showPieceLengthRefusal(s.host, s.view.currentChoices());
        s.endRun(RunReport::Ending::Refused);
        return {};
    }

    const std::string outputFolder = s.view.currentChoices().outputFolder;
    if (const auto problem = prepareOutputFolder(outputFolder, s.folders.stagingFolder)) {
        s.host.showMessage(outputFolderProblemText(outputFolder, *problem) +
                               " Nothing was converted.",
                           kReportTitle, MessageIcon::Error);
        s.endRun(RunReport::Ending::Refused);
        return {};
    }
    if (platform::prepareStagingFolder(s.folders.stagingFolder) == platform::StagingState::Unsafe) {
        s.host.showMessage("Sonvark's working folder " + s.folders.stagingFolder +
                               " cannot be used safely: it is a link, or not yours alone. "
                               "Nothing was converted.",
                           kReportTitle, MessageIcon::Error);
        s.endRun(RunReport::Ending::Refused);
        return {};
    }
    s.phase = State::Phase::NextFile;
    return s.nextFile();
}

RunStep ConversionRun::tick() {
    State& s = *state_;
    switch (s.phase) {
    case State::Phase::Idle:
        return {};
    case State::Phase::NextFile:
        return s.nextFile();
    case State::Phase::EncodeAmr:
        return s.encodeAmrPieces();
    default:
        return s.handle(s.runner.tick());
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

int ConversionRun::totalSeconds() const {
    return state_->totalSeconds;
}

const RunReport& ConversionRun::lastReport() const {
    return state_->report;
}

} // namespace sonvark::engine
