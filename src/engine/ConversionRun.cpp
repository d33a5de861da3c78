#include "engine/ConversionRun.h"

#include "engine/ConverterCommands.h"
#include "engine/DOSOutputs.h"
#include "engine/DurationReader.h"
#include "engine/LastErrorLine.h"
#include "engine/OutputFolderCheck.h"
#include "engine/PieceCheck.h"
#include "engine/PieceNames.h"
#include "engine/ProcessControl.h"
#include "engine/ProgressReader.h"
#include "engine/WatchedConverter.h"
#include "base/GetFile.h"
#include "platform/FileSystem.h"
#include "platform/StagingFolder.h"

#include <optional>
#include <unordered_set>

namespace sonvark::engine {

namespace {

constexpr const char* kReportTitle = "Sonvark";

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
};

struct ConversionRun::State {
    State(Host& host, RunView& view, filelist::FileList& files,
          const settings::OptionValues& options, const platform::CodePage& codePage,
          RunFolders folders, ConverterLocation converter)
        : host(host), view(view), files(files), options(options), folders(std::move(folders)),
          converter(std::move(converter)), watched{this->converter.programPath},
          dos(host, codePage, watched), duration(host, codePage, watched),
          sox(host, codePage, watched), durationReader(host, totalSeconds),
          progressReader(view, options, totalSeconds) {}

    enum class HeadResult {
        Converted,   // the converter ran; finishFile has taken the file off the list
        Failed,      // the file could not be converted and is off the list, with its reason
        CannotStart, // the converter could not be started at all
    };

    // Runs a command on a runner and tells whether it ran; when it could not be started the
    // runner has already told the user why.
    bool runOn(DOSOutputs& runner, CommandLine command);
    bool probeDuration(const ConverterSettings& settings);
    void protectInputs();
    HeadResult convertHead(PieceLength pieceLength);
    void failHead(const std::string& input, std::string reason);
    void removeHead(const std::string& input);
    void finishFile();
    void endRun(RunReport::Ending ending);

    Host& host;
    RunView& view;
    filelist::FileList& files;
    const settings::OptionValues& options;
    RunFolders folders;
    ConverterLocation converter;
    WatchedConverter watched;
    DOSOutputs dos;
    DOSOutputs duration;
    DOSOutputs sox;
    std::int32_t totalSeconds = 0;
    DurationReader durationReader;
    ProgressReader progressReader;
    CurrentFile current;
    PieceNames pieceNames;
    std::unordered_set<std::string> protectedInputs; // queue paths already given to pieceNames
    RunReport report;
    bool running = false;
};

bool ConversionRun::State::runOn(DOSOutputs& runner, CommandLine command) {
    command.arguments.front() = converter.programPath;
    watched.programPath = converter.programPath;
    runner.setCommandLine(std::move(command));
    runner.executeCommand();
    return runner.lastOutcome() == DOSOutputs::Outcome::Ended;
}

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

// Probes the input's duration into totalSeconds. A FLAC file is probed itself; only when that
// gives no duration is it decoded whole into the staging folder and the decoded copy probed,
// since a decode of a long FLAC file writes gigabytes. False when a command could not start.
bool ConversionRun::State::probeDuration(const ConverterSettings& settings) {
    durationReader.begin();
    if (!runOn(duration, probeCommand(settings))) {
        return false;
    }
    durationReader.finish();
    if (totalSeconds != 0 || !isFlacInput(settings.input)) {
        return true;
    }
    endConverters(converter.programPath);
    if (!runOn(sox, decodeCommand(settings))) {
        return false;
    }
    endConverters(converter.programPath);
    durationReader.begin();
    if (!runOn(duration, decodedProbeCommand(settings))) {
        return false;
    }
    durationReader.finish();
    return true;
}

// Prepares, probes and converts the head of the list.
ConversionRun::State::HeadResult ConversionRun::State::convertHead(PieceLength pieceLength) {
    const settings::ConversionChoices choices = view.currentChoices();
    ConverterSettings settings{
        choices, folders.programFolder, folders.stagingFolder, files.at(0).queuePath, {}};
    current = CurrentFile{settings.input, std::nullopt};
    protectInputs();

    // The output folder is made again for every file, since it may have been changed during
    // the run.
    if (const auto problem = prepareOutputFolder(choices.outputFolder, folders.stagingFolder)) {
        failHead(settings.input, outputFolderProblemText(choices.outputFolder, *problem));
        return HeadResult::Failed;
    }
    // A pipe or a device would block the converter for ever or feed it without end.
    if (platform::pathExists(settings.input) && !platform::isRegularFile(settings.input)) {
        failHead(settings.input, "Not a regular file.");
        return HeadResult::Failed;
    }

    view.setProgressCaption("Preparing Files...");
    view.setMovingBar(BarAnimation::On);
    endConverters(converter.programPath);
    const std::string decoded = decodedWavePath(folders.stagingFolder);
    if (platform::isExistingNonFolder(decoded)) {
        // A decoded file that stays is overwritten by the next decode, so its going is not
        // waited for.
        (void)platform::deleteFile(decoded);
    }
    if (!probeDuration(settings)) {
        return HeadResult::CannotStart;
    }

    const std::string folder = withSlash(choices.outputFolder);
    const std::string extension = pieceExtension(choices);
    settings.pieceBaseName =
        pieceNames.choose(folder, getBaseName(settings.input), extension);
    current.pieces.emplace(folder, settings.pieceBaseName, extension);
    const CommandLine conversion = conversionCommand(settings, pieceLength);
    progressReader.begin();
    view.setMovingBar(BarAnimation::Off);
    return runOn(dos, conversion) ? HeadResult::Converted : HeadResult::CannotStart;
}

void ConversionRun::State::failHead(const std::string& input, std::string reason) {
    report.failed.push_back({input, std::move(reason)});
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
void ConversionRun::State::finishFile() {
    progressReader.finish();

    const std::optional<int> status = dos.lastExitStatus();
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
    if (status == 0 && !written.empty()) {
        ++report.converted;
    } else {
        // A converter that ended well has printed no error, so its last line would not say
        // why nothing was written.
        std::string reason;
        if (!status) {
            reason = "The converter was ended before it finished.";
        } else if (*status == 0) {
            reason = "The converter wrote no piece.";
        } else {
            reason = lastErrorLine(dos.outputs());
            if (reason.empty()) {
                reason = "The converter ended with exit status " + std::to_string(*status) + ".";
            }
        }
        report.failed.push_back({current.input, std::move(reason)});
    }

    removeHead(current.input);
    // A decoded file that stays is overwritten by the next decode and removed when the window
    // closes, so the run goes on either way.
    (void)platform::deleteFile(decodedWavePath(folders.stagingFolder));
    totalSeconds = 0;
}

void ConversionRun::State::endRun(RunReport::Ending ending) {
    report.ending = ending;
    // Only pieces that are really there at the end are reported: something outside the run
    // may have removed one meanwhile.
    std::erase_if(report.pieces,
                  [](const std::string& piece) { return !platform::isExistingNonFolder(piece); });
    view.setMovingBar(BarAnimation::Off);
    view.setCommands(Commands::Enabled);
    view.setBarWidth(0);
    view.setProgressCaption(ending == RunReport::Ending::Finished ? finishedCaption(report)
                                                                  : "Stopped.");
    running = false;
}

ConversionRun::ConversionRun(Host& host, RunView& view, filelist::FileList& files,
                             const settings::OptionValues& options,
                             const platform::CodePage& codePage, RunFolders folders,
                             ConverterLocation converter)
    : state_(std::make_unique<State>(host, view, files, options, codePage, std::move(folders),
                                     std::move(converter))) {
    state_->dos.onReceiveOutputs = [this](const std::string& piece) {
        state_->progressReader.read(piece);
    };
    state_->dos.onCommandOver = [this] { state_->finishFile(); };
    state_->duration.onReceiveOutputs = [this](const std::string& piece) {
        state_->durationReader.read(piece);
    };
}

ConversionRun::~ConversionRun() = default;

StartResult ConversionRun::start() {
    return startCommand(state_->host, state_->view, state_->files);
}

void ConversionRun::run() {
    State& s = *state_;
    if (s.running) {
        return;
    }
    s.running = true;
    s.report = RunReport{};
    s.totalSeconds = 0;
    s.pieceNames.clear();
    s.protectedInputs.clear();

    // The length is checked again: the split box may have changed since the click.
    std::optional<PieceLength> pieceLength = usablePieceLength(s.view.currentChoices());
    if (!pieceLength) {
        showPieceLengthRefusal(s.host, s.view.currentChoices());
        s.endRun(RunReport::Ending::Refused);
        return;
    }

    const std::string outputFolder = s.view.currentChoices().outputFolder;
    if (const auto problem = prepareOutputFolder(outputFolder, s.folders.stagingFolder)) {
        s.host.showMessage(outputFolderProblemText(outputFolder, *problem) +
                               " Nothing was converted.",
                           kReportTitle, MessageIcon::Error);
        s.endRun(RunReport::Ending::Refused);
        return;
    }
    if (platform::prepareStagingFolder(s.folders.stagingFolder) == platform::StagingState::Unsafe) {
        s.host.showMessage("Sonvark's working folder " + s.folders.stagingFolder +
                               " cannot be used safely: it is a link, or not yours alone. "
                               "Nothing was converted.",
                           kReportTitle, MessageIcon::Error);
        s.endRun(RunReport::Ending::Refused);
        return;
    }

    while (!s.files.empty()) {
        // Only a usable length replaces the last one: a split box changed to 0 during the run
        // must not make the converter write one piece per audio frame.
        const settings::ConversionChoices choices = s.view.currentChoices();
        const PieceLength next = pieceLength->next(choices.splitText, choices.unitIndex);
        if (next.seconds() >= 1) {
            pieceLength = next;
        }
        if (s.convertHead(*pieceLength) == State::HeadResult::CannotStart) {
            // The converter cannot be started; trying the same file again would only repeat
            // the runner's message, so the run stops and the list stays as it is.
            s.endRun(RunReport::Ending::Stopped);
            return;
        }
        s.host.processEvents();
    }

    s.host.openInShell(s.view.currentChoices().outputFolder);
    if (s.options.soundReminder == settings::kSoundReminderOn) {
        s.host.playSound(s.folders.programFolder + "/sound.wav");
    }
    s.endRun(RunReport::Ending::Finished);
    if (!s.report.failed.empty()) {
        s.host.showMessage(failureMessage(s.report), kReportTitle, MessageIcon::Exclamation);
    }
}

bool ConversionRun::running() const {
    return state_->running;
}

int ConversionRun::totalSeconds() const {
    return state_->totalSeconds;
}

const RunReport& ConversionRun::lastReport() const {
    return state_->report;
}

} // namespace sonvark::engine
