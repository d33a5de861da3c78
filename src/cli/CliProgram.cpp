#include "cli/CliProgram.h"

#include "cli/CliOptions.h"
#include "cli/ConsoleHost.h"
#include "cli/HelpText.h"
#include "cli/ProgressLine.h"
#include "cli/RunSummary.h"
#include "cli/Termination.h"
#include "cli/WorkingFolders.h"
#include "engine/ConversionRun.h"
#include "filelist/AddFolder.h"
#include "filelist/DropHandling.h"
#include "filelist/PathStaging.h"
#include "platform/FileSystem.h"
#include "platform/StagingFolder.h"
#include "settings/SetupFile.h"
#include "settings/StartupSettings.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <unistd.h>

namespace sonvark::cli {

namespace {

// A name as typed, made into a full name against the current folder, as the window's file
// dialog and drops would give it.
std::string fullName(const std::string& name) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(name, error);
    return error ? name : full.string();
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

void tell(std::ostream& err, const filelist::NotAdded& item) {
    err << "sonvark-cli: " << ProgressLine::printable(item.path) << ": "
        << ProgressLine::printable(item.reason) << "\n";
}

// The summary's reason for a name that did not reach the list.
std::string notQueuedReason(const filelist::NotAdded& refused) {
    return refused.reason == filelist::kNoSuchFile ? "No such file or folder."
                                                   : "Not a regular file.";
}

// Puts the files and folders of the command line on the list. A folder's tree is added as the
// window's Add Folder command adds it, a file is queued as a drop would queue it, staging
// included. A name that names nothing, or anything but a regular file or a folder, is kept
// aside as a failure, and so is each folder the search could not read.
void fillList(const std::vector<std::string>& names, filelist::FileList& files,
              filelist::PathStaging& staging, QueuedInputs& inputs, std::ostream& err,
              Leftovers& leftovers, const std::function<void()>& betweenNames) {
    for (const std::string& name : names) {
        // Staging a large file takes a while; a request to end is heeded between two files.
        betweenNames();
        const std::string full = fullName(name);
        if (platform::isDirectory(full)) {
            // Entries found by the search are queued as they are, under their own names.
            filelist::SearchReport report = filelist::AddFolderTree(files, full);
            for (auto& folder : report.skippedFolders) {
                tell(err, folder);
                leftovers.skippedFolders.push_back(std::move(folder));
            }
            for (const auto& entry : report.notRegularFiles) {
                tell(err, entry);
                leftovers.notQueued.push_back({entry.path, notQueuedReason(entry)});
            }
            continue;
        }
        const auto refused = filelist::DropOnOverlay(files, {full}, staging);
        if (refused.empty()) {
            inputs.remember(files.entries().back().queuePath, full);
        } else {
            // A named pipe or a device could block the converter or feed it for ever; a missing
            // name is only listed in the summary, as it always was.
            if (refused.front().reason != filelist::kNoSuchFile) {
                tell(err, refused.front());
            }
            leftovers.notQueued.push_back({full, notQueuedReason(refused.front())});
        }
    }
}

// The run ends every process started through its converter's path before each file, and
// waits for them. The window starts data/conv by its path; were this tool to start it by the
// same path, a conversion in the window and one here would end each other's converters. So
// this process starts the converter through a link of its own in its own working folder. A
// link to a missing converter dangles and the runner reports it as not found, just as it
// would report a missing data/conv.
engine::ConverterLocation ownConverterName(const std::string& programFolder,
                                           const std::string& stagingFolder) {
    engine::ConverterLocation standard = engine::ConverterLocation::inProgramFolder(programFolder);
    const std::string link =
        platform::joinPath(stagingFolder, WorkingFolders::converterLinkName(::getpid()));
    if (::symlink(standard.programPath.c_str(), link.c_str()) != 0) {
        return standard;
    }
    return {link};
}

// Ends the run at once when the tool has been asked to end: the converter is ended first, so
// that nothing writes into the working folder any more, then the folder is removed and the
// process ends with the signal's status. Pieces already written stay in the output folder.
void endIfRequested(const std::string& converterPath, const std::string& stagingFolder,
                    std::ostream& err) {
    const std::optional<int> signal = Termination::requested();
    if (!signal) {
        return;
    }
    endConvertersAndWait(converterPath);
    platform::clearStagingFolder(stagingFolder);
    err << "\nsonvark-cli: ended by " << ::strsignal(*signal)
        << "; the file being converted was not finished." << std::endl;
    Termination::endAs(*signal);
}

} // namespace

int runCli(const std::vector<std::string>& arguments, const CliEnvironment& env) {
    auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return usageError(env.err, error->message);
    }
    const CliOptions& options = std::get<CliOptions>(parsed);
    const std::string setupPath = settings::SetupFile::inFolder(env.programFolder).path();
    if (options.action == Action::ShowHelp) {
        env.out << helpText(setupPath);
        return kAllConverted;
    }
    if (options.action == Action::ShowVersion) {
        env.out << versionText();
        return kAllConverted;
    }

    const settings::StartupSettings startup =
        settings::loadStartupSettings(env.programFolder, env.defaultOutputFolder);
    settings::ConversionChoices choices = resolveChoices(options, startup.choices);
    choices.outputFolder = fullName(choices.outputFolder);

    ConsoleHost host(env.err);
    // The piece length is checked before anything is searched or staged, so that a refused
    // length leaves no trace at all.
    if (!engine::usablePieceLength(choices)) {
        engine::showPieceLengthRefusal(host, choices);
        return kUsageError;
    }

    const WorkingFolders workingFolders{env.stagingStem};
    workingFolders.removeLeftBehind();
    // A folder of this name that is not ours alone is left as it is, and another private
    // folder is used instead, so that nobody can keep the tool from converting.
    const platform::StagingChoice chosen =
        platform::chooseStagingFolder(workingFolders.folderOf(::getpid()));
    const std::string& stagingFolder = chosen.path;
    if (chosen.state != platform::StagingState::Ready) {
        env.err << "sonvark-cli: the working folder " << stagingFolder
                << " cannot be used: it cannot be made, or it is a link or not yours alone. "
                   "Nothing was converted.\n";
        return kSomeFailed;
    }
    const engine::ConverterLocation converter = ownConverterName(env.programFolder, stagingFolder);
    const auto heedEndRequests = [&] {
        endIfRequested(converter.programPath, stagingFolder, env.err);
    };

    const auto codePage = platform::makeSystemCodePage();
    filelist::FileList files;
    filelist::PathStaging staging(stagingFolder, *codePage);
    QueuedInputs inputs;
    Leftovers leftovers;
    fillList(options.inputs, files, staging, inputs, env.err, leftovers, heedEndRequests);

    ConsoleRunView view(choices, inputs, env.style, env.out, env.columns);
    // The numbering switch of options.ini holds unless the command line turns numbering off
    // for this run; the file itself is never written.
    settings::OptionValues runOptions = startup.options;
    if (options.noNumbering) {
        runOptions.numberPieces = 0;
    }
    engine::ConversionRun run(host, view, files, runOptions, *codePage,
                              {env.programFolder, stagingFolder}, converter);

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
                run.runToEnd(heedEndRequests);
            }
        }
        heedEndRequests();
        const RunSummary summary{run.lastReport(),     inputs,        leftovers.notQueued,
                                 choices.outputFolder, files.count(), leftovers.skippedFolders};
        env.out << "\n" << summary.text();
        status = summary.exitStatus();
    }
    platform::clearStagingFolder(stagingFolder);
    return status;
}

} // namespace sonvark::cli
