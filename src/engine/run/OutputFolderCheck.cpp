#include "engine/run/OutputFolderCheck.h"

#include "platform/FileSystem.h"
#include "platform/StdPath.h"

#include <filesystem>
#include <system_error>

namespace sonvark::engine {

namespace {

// Whether `inner` is `outer` or lies below it, both resolved through their links.
bool isSameOrInside(const std::string& inner, const std::string& outer) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path a = fs::weakly_canonical(platform::stdPath(inner), error);
    if (error) {
        return false;
    }
    const fs::path b = fs::weakly_canonical(platform::stdPath(outer), error);
    if (error || b.empty()) {
        return false;
    }
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) {
            continue; // the empty element a trailing separator leaves
        }
        if (ai == a.end() || *ai != *bi) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<OutputFolderProblem> prepareOutputFolder(const std::string& outputFolder,
                                                       const std::string& stagingFolder) {
    if (!stagingFolder.empty() && isSameOrInside(outputFolder, stagingFolder)) {
        return OutputFolderProblem::InStagingFolder;
    }
    (void)platform::createFolder(outputFolder);
    if (!platform::isDirectory(outputFolder)) {
        std::error_code error;
        if (std::filesystem::is_symlink(platform::stdPath(outputFolder), error) ||
            platform::pathExists(outputFolder)) {
            return OutputFolderProblem::NotAFolder;
        }
        return OutputFolderProblem::ParentMissing;
    }
    if (!platform::canWriteInto(outputFolder)) {
        return OutputFolderProblem::NotWritable;
    }
    return std::nullopt;
}

std::string outputFolderProblemText(const std::string& outputFolder, OutputFolderProblem problem) {
    const std::string folder = "The output folder " + outputFolder;
    switch (problem) {
    case OutputFolderProblem::ParentMissing:
        return folder + " cannot be made: the folder that should hold it does not exist.";
    case OutputFolderProblem::NotAFolder:
        return folder + " is not a folder: a file or a broken link has its name.";
    case OutputFolderProblem::NotWritable:
        return folder + " cannot be written to.";
    case OutputFolderProblem::InStagingFolder:
        return folder + " is Sonvark's own working folder, which is emptied at every start. "
                        "Please choose another folder.";
    }
    return folder + " cannot be used.";
}

} // namespace sonvark::engine
