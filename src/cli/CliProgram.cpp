#include "cli/CliProgram.h"

#include "base/ConverterCodePage.h"
#include "cli/CliOptions.h"
#include "cli/ConsoleHost.h"
#include "cli/HelpText.h"
#include "cli/JsonReport.h"
#include "cli/NameList.h"
#include "cli/ProgressLine.h"
#include "cli/RunSummary.h"
#include "cli/SettingsLine.h"
#include "cli/Termination.h"
#include "cli/WorkingFolders.h"
#include "engine/run/ConversionRun.h"
#include "engine/run/FilesAtOnce.h"
#include "engine/run/RunReport.h"
#include "filelist/AddFolder.h"
#include "filelist/DropHandling.h"
#include "filelist/PathStaging.h"
#include "filelist/SupportedFiles.h"
#include "platform/FileSystem.h"
#include "platform/ProcessList.h"
#include "platform/StagingFolder.h"
#include "platform/StdPath.h"
#include "settings/SettingsFolders.h"
#include "settings/StartupSettings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <sstream>

namespace sonvark::cli {

namespace {

// A name as typed, made into a full name against the current folder, as the window's file
// dialog and drops would give it.
std::string fullName(const std::string& name) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(platform::stdPath(name), error);
    return error ? name : platform::fromStdPath(full);
}

int usageError(std::ostream& err, const std::string& message) {
    err << "sonvark-cli: " << ProgressLine::printable(message) << "\n"
        << "Try \"sonvark-cli --help\" for more.\n";
    return kUsageError;
}

// What filling the list from the command line left aside: names that could not be queued,
// and folders whose files could not all be seen.
struct Leftovers {
    std::vector<engine::FileFailure> notQueued;
    std::vector<filelist::NotAdded> skippedFolders;
};

// The summary's reason for a name that did not reach the list.
std::string notQueuedReason(const filelist::NotAdded& refused) {
    return refused.reason == filelist::kNoSuchFile ? "No such file or folder."
                                                   : "Not a regular file.";
}

// The files of a folder's tree that have a supported extension join the list, as the window's
// Add Folder command adds them; how many others were left aside is said on the output, so that
// a cover picture or a text file neither fails the run nor goes without a word.
void addFolderFiles(const std::string& folder, filelist::FileList& files, std::ostream& out,
                    Leftovers& leftovers) {
    filelist::FileList found;
    filelist::SearchReport report = filelist::addFolderTree(found, folder);
    std::vector<filelist::FileEntry> taken;
    size_t skipped = 0;
    for (const auto& entry : found.entries()) {
        if (filelist::hasSupportedExtension(entry.queuePath)) {
            taken.push_back(entry);
        } else {
            ++skipped;
        }
    }
    for (const auto& entry : report.notRegularFiles) {
        if (filelist::hasSupportedExtension(entry.path)) {
            leftovers.notQueued.push_back({entry.path, notQueuedReason(entry)});
        } else {
            ++skipped;
        }
    }
    out << ProgressLine::printable(folder) << ": " << taken.size()
        << (taken.size() == 1 ? " file" : " files") << " to convert";
    if (skipped > 0) {
        out << ", " << skipped << (skipped == 1 ? " file" : " files")
            << " skipped (not a supported extension)";
    }
    out << "\n";
    files.appendAll(std::move(taken));
    for (auto& skippedFolder : report.skippedFolders) {
        leftovers.skippedFolders.push_back(std::move(skippedFolder));
    }
}

// Puts the files and folders of the command line on the list. A folder's tree is added as
// above, a file is queued as a drop would queue it, staging included, whatever its extension:
// the user named it. A name that names nothing, or anything but a regular file or a folder, is
// kept aside as a failure, and so is each folder the search could not read; the summary names
// them all.
void fillList(const std::vector<std::string>& names, filelist::FileList& files,
              filelist::PathStaging& staging, QueuedInputs& inputs, std::ostream& out,
              Leftovers& leftovers, const std::function<void()>& betweenNames) {
    for (const std::string& name : names) {
        // Staging a large file takes a while; a request to end is heeded between two files.
        betweenNames();
        const std::string full = fullName(name);
        if (platform::isDirectory(full)) {
            addFolderFiles(full, files, out, leftovers);
            continue;
        }
        const auto refused = filelist::dropOnOverlay(files, {full}, staging);
        if (refused.empty()) {
            inputs.remember(files.entries().back().queuePath, full);
        } else {
            leftovers.notQueued.push_back({full, notQueuedReason(refused.front())});
        }
    }
}

// The converter the tool uses unless it has a name of its own: the one given, or the program
// folder's.
engine::ConverterLocation standardConverter(const CliEnvironment& env) {
    engine::ConverterLocation location =
        env.converterPath.empty() ? engine::ConverterLocation::inProgramFolder(env.programFolder)
                                  : engine::ConverterLocation{env.converterPath};
    location.readsMediaInProcess = env.converterIsOwn;
    return location;
}

// The run ends every process started through its converter's path before each file, and
// waits for them. The window starts data/conv by its path; were this tool to start it by the
// same path, a conversion in the window and one here would end each other's converters. So
// this process starts the converter through a link of its own in its own working folder. A
// link to a missing converter dangles and the runner reports it as not found, just as it
// would report a missing data/conv.
engine::ConverterLocation ownConverterName(const CliEnvironment& env,
                                           const std::string& stagingFolder) {
    engine::ConverterLocation standard = standardConverter(env);
    const std::string link = platform::joinPath(
        stagingFolder, WorkingFolders::converterLinkName(platform::currentProcessId()));
    if (!platform::linkProgram(standard.programPath, link)) {
        return standard;
    }
    return {link, standard.readsMediaInProcess};
}

// Ends the tool when it has been asked to end outside a run (while the list is filled, or once
// the run is over), when no piece is being written: the converter is ended first, so that
// nothing writes into the working folder any more, then the folder is removed and the process
// ends with the signal's status.
void endNow(int signal, const std::string& converterPath, const std::string& stagingFolder,
            std::ostream& err, const char* what) {
    endConvertersAndWait(converterPath);
    platform::clearStagingFolder(stagingFolder);
    err << "\nsonvark-cli: ended by " << Termination::signalName(signal) << "; " << what
        << std::endl;
    Termination::endAs(signal);
}

void endIfRequested(const std::string& converterPath, const std::string& stagingFolder,
                    std::ostream& err) {
    if (const std::optional<int> signal = Termination::requested()) {
        endNow(*signal, converterPath, stagingFolder, err, "no file was being converted.");
    }
}

// Heeds a request to end between two steps of the run. Every request stops the run as the
// window's Stop button does, so that the unfinished files' pieces are deleted: a closed
// terminal (HUP), QUIT or a reader gone (PIPE) must not leave short pieces that look complete.
// After Ctrl-C and SIGTERM the summary follows; after the others the tool ends with the
// signal's status once the run has stopped, since nobody is left to read a summary. A second
// request while the run stops kills the converters at once and waits for them, so that none
// is left behind whatever happens next.
class StopOnRequest {
public:
    StopOnRequest(engine::ConversionRun& run, std::string converterPath, std::string stagingFolder,
                  std::ostream& err)
        : run_(run), converterPath_(std::move(converterPath)),
          stagingFolder_(std::move(stagingFolder)), err_(err) {}

    void operator()() {
        const std::optional<int> signal = Termination::requested();
        if (!signal) {
            return;
        }
        if (!stopAsked_) {
            stopAsked_ = true;
            if (!Termination::asksForStop(*signal)) {
                endingSignal_ = *signal;
            }
            err_ << "\nsonvark-cli: stopping: ending FFmpeg and deleting the unfinished "
                    "files' pieces..."
                 << std::endl;
            run_.stop();
            seenSignals_ = Termination::signalsCaught();
        } else if (Termination::signalsCaught() > seenSignals_ && !killed_) {
            killed_ = true;
            endConvertersAndWait(converterPath_);
        }
    }

    bool stopAsked() const { return stopAsked_; }

    // Ends the tool as the request asked, once the stopped run has deleted the unfinished
    // files' pieces and ended its converters.
    void endAfterStop() const {
        if (endingSignal_) {
            endNow(*endingSignal_, converterPath_, stagingFolder_, err_,
                   "the unfinished files' pieces were deleted.");
        }
    }

private:
    engine::ConversionRun& run_;
    std::string converterPath_;
    std::string stagingFolder_;
    std::ostream& err_;
    bool stopAsked_ = false;
    bool killed_ = false;
    int seenSignals_ = 0;
    std::optional<int> endingSignal_;
};

// The files the run never reached: those still on the list, less the ones that failed, which
// stay on it too.
int notTried(const filelist::FileList& files, const engine::RunReport& report) {
    int count = 0;
    for (const auto& entry : files.entries()) {
        const bool failed = std::any_of(
            report.failed.begin(), report.failed.end(),
            [&](const engine::FileFailure& failure) { return failure.input == entry.queuePath; });
        if (!failed) {
            ++count;
        }
    }
    return count;
}

} // namespace

int runCli(const std::vector<std::string>& arguments, const CliEnvironment& env) {
    auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return usageError(env.err, error->message);
    }
    CliOptions& options = std::get<CliOptions>(parsed);
    const settings::SettingsFolders settingsFolders{env.configFolder, env.programFolder};
    const std::string setupPath = settingsFolders.writePath(settings::kSetupFileName);
    if (options.action == Action::ShowHelp) {
        env.out << helpText(setupPath);
        return kAllConverted;
    }
    if (options.action == Action::ShowVersion) {
        env.out << versionText();
        return kAllConverted;
    }

    // The names of a list file follow those of the command line.
    if (options.filesFrom) {
        std::istringstream none;
        const auto listed =
            loadNameList(*options.filesFrom, env.in != nullptr ? *env.in : none,
                         options.nullSeparated ? NameSeparator::Nul : NameSeparator::LineEnd);
        if (!listed) {
            return usageError(env.err, "--files-from: the list \"" + *options.filesFrom +
                                           "\" cannot be read.");
        }
        options.inputs.insert(options.inputs.end(), listed->begin(), listed->end());
        if (options.inputs.empty()) {
            return usageError(env.err, "--files-from: the list \"" + *options.filesFrom +
                                           "\" names no files or folders.");
        }
    }
    // With a report or a plan for machines on the standard output, everything for people goes
    // to the error stream, so that the output holds nothing but the report's lines.
    const bool linesForMachines = options.jsonReport || options.plan;
    std::ostream& human = linesForMachines ? env.err : env.out;

    const settings::StartupSettings startup =
        settings::loadStartupSettings(settingsFolders, env.defaultOutputFolder);
    settings::ConversionChoices choices = resolveChoices(options, startup.choices);
    choices.outputFolder = fullName(choices.outputFolder);

    ConsoleHost host(env.err);
    // The piece length is checked before anything is searched or staged, so that a refused
    // length leaves no trace at all.
    if (!engine::usablePieceLength(choices)) {
        host.showMessage(engine::pieceLengthRefusalText(choices), "Split",
                         MessageIcon::Exclamation);
        return kUsageError;
    }
    settings::OptionValues runOptions = startup.options;
    // A command-line converter uses the machine: without --jobs it converts as many files at
    // once as there are cores, within the run's limits.
    runOptions.filesAtOnce = static_cast<std::int16_t>(
        std::min(options.jobs.value_or(static_cast<int>(engine::processorCores())), 1000));
    // The numbering switch of options.ini holds unless the command line turns numbering off
    // for this run; the file itself is never written.
    if (options.noNumbering) {
        runOptions.numberPieces = 0;
    }
    // Cutting in a pause is switched on for this run alone, as numbering is switched off.
    if (options.cutInPause) {
        runOptions.cutInPause = 1;
        runOptions.pauseWindowSeconds = options.pauseWindowSeconds.value_or(
            settings::usablePauseWindow(runOptions.pauseWindowSeconds));
    }
    // An older set of a file's pieces is replaced unless the command line says otherwise,
    // whatever the window was told to do with one.
    runOptions.existingSet = options.existingSet.value_or(settings::kExistingReplace);
    human << settingsText(choices, runOptions, settingOrigins(options, settingsFolders))
          << std::flush;

    const WorkingFolders workingFolders{env.stagingStem};
    workingFolders.removeLeftBehind();
    // A folder of this name that is not ours alone is left as it is, and another private
    // folder is used instead, so that nobody can keep the tool from converting.
    const platform::StagingChoice chosen =
        platform::chooseStagingFolder(workingFolders.folderOf(platform::currentProcessId()));
    const std::string& stagingFolder = chosen.path;
    if (chosen.state != platform::StagingState::Ready) {
        env.err << "sonvark-cli: the working folder " << stagingFolder
                << " cannot be used: it cannot be made, or it is a link or not yours alone. "
                   "Nothing was converted.\n";
        return kSomeFailed;
    }
    const engine::ConverterLocation converter = ownConverterName(env, stagingFolder);
    const auto heedEndRequests = [&] {
        endIfRequested(converter.programPath, stagingFolder, env.err);
    };

    // The converter's own name is a link; what it can read is told beside the real one.
    const auto codePage = converterCodePage(standardConverter(env).programPath);
    filelist::FileList files;
    filelist::PathStaging staging(stagingFolder, *codePage);
    QueuedInputs inputs;
    Leftovers leftovers;
    fillList(options.inputs, files, staging, inputs, human, leftovers, heedEndRequests);

    // A line redrawn in place would mix with the report's lines where both streams share a
    // terminal, so a report run prints one finished line per file.
    ConsoleRunView consoleView(choices, inputs,
                               linesForMachines ? ProgressStyle::OneLinePerFile : env.style, human,
                               env.columns, host);
    JsonReportView reportView(consoleView, inputs, env.out,
                              converterLengthProbe(converter.programPath),
                              options.plan ? ReportKind::Plan : ReportKind::Outcomes);
    engine::RunView& view =
        linesForMachines ? static_cast<engine::RunView&>(reportView) : consoleView;
    engine::ConversionRun run(view, files, runOptions, *codePage,
                              {env.programFolder, stagingFolder}, converter);
    if (options.plan) {
        run.planOnly();
    }
    StopOnRequest heedStopRequests(run, converter.programPath, stagingFolder, env.err);

    int status = kSomeFailed;
    if (files.empty() && leftovers.notQueued.empty() && leftovers.skippedFolders.empty()) {
        env.err << "sonvark-cli: the folders given hold no files to convert.\n";
        status = kUsageError;
    } else {
        if (!files.empty()) {
            // The start command's checks are the window's; with the list filled and the
            // length checked above it arms the start, and the run follows at once. A request
            // to end is heeded between two steps of the run.
            if (run.start() == engine::StartResult::Armed) {
                run.runToEnd([&] { heedStopRequests(); });
            }
        }
        heedStopRequests.endAfterStop();
        // A request that came after the run had ended ends the tool as before; one that
        // stopped the run has been heeded.
        if (!heedStopRequests.stopAsked()) {
            heedEndRequests();
        }
        const RunSummary summary{run.lastReport(),
                                 inputs,
                                 leftovers.notQueued,
                                 choices.outputFolder,
                                 notTried(files, run.lastReport()),
                                 leftovers.skippedFolders,
                                 options.plan};
        if (linesForMachines) {
            reportView.writeNotQueued(leftovers.notQueued);
            reportView.writeNotReached(files, run.lastReport());
        }
        human << "\n" << summary.text();
        status = summary.exitStatus();
    }
    platform::clearStagingFolder(stagingFolder);
    return status;
}

} // namespace sonvark::cli
