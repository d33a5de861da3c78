/*
 * Works out where the program's folders and files lie. It picks between the program-folder layout
 * and the installed layout by testing which folders exist, and lets environment variables replace
 * single paths. The accessors fall back to the program folder when no data folder or converter
 * path was found.
 */
#include "base/ProgramPaths.h"

#include "base/InstallLayout.h"
#include "platform/FileSystem.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramFolder.h"
#include "platform/StagingFolder.h"

#include <vector>

namespace sonvark {

namespace {

std::string joined(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name; a folder that already ends in '/' gets no second one,
    // so "a/" and "b" give "a/b".
    if (folder.empty()) {
        return name;
    }
    return folder + (folder.back() == '/' ? "" : "/") + name;
}

bool fileOrFolderExists(const std::string& path) {
    return platform::pathExists(path);
}

} // namespace

std::string joinRelative(const std::string& folder, const std::string& relative) {
    std::string path = folder;
    // Backslashes become '/' first, so Windows folders split into steps the same way.
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    // What stays of the folder: its root ("/", "C:/" or nothing) and its steps.
    std::string root;
    if (path.starts_with('/')) {
        root = "/";
    } else if (path.size() >= 2 && path[1] == ':') {
        root = path.substr(0, 2) + "/";
    }
    std::vector<std::string> steps;
    // Splits the text at '/' or '\' from the given index. Empty and "." steps are skipped. A ".."
    // removes the last step, or is dropped when no step is left, so "/" and ".." stay "/".
    const auto walk = [&steps](const std::string& text, size_t from) {
        while (from <= text.size()) {
            size_t end = text.find_first_of("/\\", from);
            if (end == std::string::npos) {
                end = text.size();
            }
            const std::string step = text.substr(from, end - from);
            if (step == "..") {
                if (!steps.empty() && steps.back() != "..") {
                    steps.pop_back();
                }
            } else if (!step.empty() && step != ".") {
                steps.push_back(step);
            }
            from = end + 1;
        }
    };
    // The walk starts just after the root. For "C:/" it starts at the slash after the colon, whose
    // empty step is skipped; "C:\Prog\bin" and "../share" give "C:/Prog/share".
    walk(path, root.size() == 3 ? 2 : root.size());
    walk(relative, 0);
    std::string result = root;
    for (size_t i = 0; i < steps.size(); ++i) {
        result += (i == 0 ? "" : "/") + steps[i];
    }
    // A path whose steps all cancel out, with no root, is the current folder.
    return result.empty() ? "." : result;
}

ProgramFiles ProgramFiles::inProgramFolder(const std::string& folder) {
    return {folder, joined(folder, "data/conv")};
}

ProgramFiles ProgramFiles::find(const std::string& executableFolder, const FolderTest& exists,
                                const std::string& relativeConverterFolder,
                                const std::string& relativeDataFolder) {
    // These are the program-folder markers, tested before anything else.
    if (exists(joined(executableFolder, "data")) || exists(joined(executableFolder, "sound.wav"))) {
        return inProgramFolder(executableFolder);
    }
    const std::string converterFolder = joinRelative(executableFolder, relativeConverterFolder);
    const std::string dataFolder = joinRelative(executableFolder, relativeDataFolder);
    if (exists(converterFolder) || exists(dataFolder)) {
        // The installed layout keeps the data and the converter in separate folders, the converter
        // named conv.
        return {dataFolder, joined(converterFolder, "conv")};
    }
    return inProgramFolder(executableFolder);
}

ProgramFiles ProgramFiles::find(const std::string& executableFolder, const FolderTest& exists) {
    return find(executableFolder, exists, kInstalledConverterFolder, kInstalledDataFolder);
}

ProgramPaths ProgramPaths::standard() {
    const std::string folder = platform::programFolder();
    const ProgramFiles files = ProgramFiles::find(folder, fileOrFolderExists);
    return {folder,
            platform::defaultStagingFolder(),
            platform::defaultInstanceLockPath(),
            platform::defaultOutputFolder(),
            platform::configFolder(),
            files.dataFolder,
            files.converterPath};
}

ProgramPaths ProgramPaths::withOverrides(const Lookup& lookup) const {
    ProgramPaths result = *this;
    const auto replace = [&lookup](const char* name, std::string& path) {
        const char* value = lookup(name);
        // The replacement happens only for a non-empty value, so an empty variable leaves the
        // standard path.
        if (value != nullptr && *value != '\0') {
            path = value;
            return true;
        }
        return false;
    };
    if (replace("SONVARK_PROGRAM_FOLDER", result.programFolder)) {
        // Only a replaced program folder changes the data folder and the converter. The other
        // overrides replace a single path. The config folder has no override here.
        const ProgramFiles files = ProgramFiles::find(result.programFolder, fileOrFolderExists);
        result.dataFolder = files.dataFolder;
        result.converterPath = files.converterPath;
    }
    replace("SONVARK_STAGING_FOLDER", result.stagingFolder);
    replace("SONVARK_LOCK_PATH", result.instanceLockPath);
    replace("SONVARK_OUTPUT_FOLDER", result.defaultOutputFolder);
    return result;
}

std::string ProgramPaths::soundFile() const {
    // An empty data folder means the program-folder layout, where the sound and the manual lie
    // beside the executable.
    return joined(dataFolder.empty() ? programFolder : dataFolder, "sound.wav");
}

std::string ProgramPaths::manualFile() const {
    return joined(dataFolder.empty() ? programFolder : dataFolder, "sonvark.html");
}

std::string ProgramPaths::converter() const {
    // With no converter path found, data/conv under the program folder is used.
    return converterPath.empty() ? ProgramFiles::inProgramFolder(programFolder).converterPath
                                 : converterPath;
}

} // namespace sonvark
